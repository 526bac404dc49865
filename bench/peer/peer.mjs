// Times what a web client would do with each category of the chat mix: sanitize-html, then linkify-html,
// both with their defaults. Reads "category<TAB>message" lines on standard input and prints, for each
// category, "Peer/<category> <seconds>": the wall-clock time of one pass over all its messages, the fastest
// of 10 runs of at least 0.1 s each, as the text benchmark times its side. Arguments are ignored.

import linkifyHtml from 'linkify-html';
import sanitizeHtml from 'sanitize-html';
import { readFileSync } from 'node:fs';
import { performance } from 'node:perf_hooks';

const runs = 10;
const runSeconds = 0.1;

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

/** Seconds per pass, over as many passes as fill a run. */
function timePasses(messages) {
  let passes = 0;
  const start = performance.now();
  let elapsed = 0;
  do {
    passOver(messages);
    passes += 1;
    elapsed = (performance.now() - start) / 1000;
  } while (elapsed < runSeconds);
  return elapsed / passes;
}

for (const [category, messages] of byCategory) {
  timePasses(messages); // lets the compiler settle
  let fastest = Infinity;
  for (let run = 0; run < runs; run += 1) {
    fastest = Math.min(fastest, timePasses(messages));
  }
  console.log(`Peer/${category} ${fastest}`);
}
if (sink === 0) {
  throw new Error('the peer gave nothing');
}
