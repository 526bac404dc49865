// Times what a web client would do with each category of the chat mix: sanitize-html, then linkify-html,
// both with their defaults. Reads "category<TAB>message" lines on standard input and prints, for each
// category, "Peer/<category> <seconds>": the wall-clock time of one pass over all its messages, the fastest
// of the repetitions. Takes Google Benchmark's --benchmark_min_time and --benchmark_repetitions, and
// ignores its other options.

import linkifyHtml from 'linkify-html';
import sanitizeHtml from 'sanitize-html';
import { readFileSync } from 'node:fs';
import { performance } from 'node:perf_hooks';

function option(name, fallback) {
  const prefix = `--benchmark_${name}=`;
  const given = process.argv.slice(2).findLast((argument) => argument.startsWith(prefix));
  return given === undefined ? fallback : Number(given.slice(prefix.length));
}

const minSeconds = option('min_time', 0.5);
const repetitions = Math.max(1, option('repetitions', 1));

const byCategory = new Map();
for (const line of readFileSync(0, 'utf8').split('\n')) {
  const tab = line.indexOf('\t');
  if (tab > 0) {
    const category = line.slice(0, tab);
    byCategory.set(category, [...(byCategory.get(category) ?? []), line.slice(tab + 1)]);
  }
}
if (byCategory.size === 0) {
  throw new Error('no message on standard input');
}

let sink = 0;
function passOver(messages) {
  for (const message of messages) {
    sink += linkifyHtml(sanitizeHtml(message)).length;
  }
}

/** Seconds per pass, over as many passes as fill the minimum time. */
function timePasses(messages) {
  let passes = 0;
  const start = performance.now();
  let elapsed = 0;
  do {
    passOver(messages);
    passes += 1;
    elapsed = (performance.now() - start) / 1000;
  } while (elapsed < minSeconds);
  return elapsed / passes;
}

for (const [category, messages] of byCategory) {
  timePasses(messages); // lets the compiler settle
  let fastest = Infinity;
  for (let repetition = 0; repetition < repetitions; repetition += 1) {
    fastest = Math.min(fastest, timePasses(messages));
  }
  console.log(`Peer/${category} ${fastest}`);
}
if (sink === 0) {
  throw new Error('the peer gave nothing');
}
