// What a sender's body paints, in the saved transcript and on the example's page, in Chromium.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { test } from 'node:test';

import { chromium } from 'playwright-core';

import { CONTAINED_STYLES, ESCAPING_BODIES, UNCONTAINED_STYLES, WIDENING_BODIES, everyKeptElement } from './bodies.mjs';
import { TIME_LIMIT, findChromium, messageOf, pageTest } from './pages.mjs';
import { conversation, executable, message, toLines } from './support.mjs';

// Markers stand left of the padding of their list.
const NARROW_LISTS = '<ul style="padding:4px 8px 2px"><li>bullet</li></ul><ol style="padding:4px 8px 2px"><li>number</li></ol>';
const HARMLESS_BODIES = ['hello', '<b>bold</b>, <i>italic</i> and <u>underlined</u>', NARROW_LISTS, ...CONTAINED_STYLES.map(everyKeptElement)];
const HOSTILE_BODIES = [...ESCAPING_BODIES, ...UNCONTAINED_STYLES.map(everyKeptElement), ...WIDENING_BODIES];

/** Hides an element and all in it, keeping their layout: what is hidden paints nothing, not even a background, border or marker. */
function setHidden(element, hidden) {
  for (const each of [element, ...element.querySelectorAll('*')]) {
    if (hidden) each.style.setProperty('visibility', 'hidden', 'important');
    else each.style.removeProperty('visibility');
  }
}

/**
 * Where two screenshots of one size differ outside a box of the page, in CSS pixels: the number of
 * pixels and the rectangle around them, or nothing. The pixels that the box touches may differ, and so
 * may a pixel by a shade too faint to see, as Chromium blends what is translucent anew.
 */
function changesOutside(comparer, before, after, box = { x: 0, y: 0, width: 0, height: 0 }) {
  return comparer.evaluate(
    async ([before, after, box]) => {
      const FAINTEST = 4;
      const decode = async (base64) => {
        const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(base64), (character) => character.charCodeAt(0))]));
        const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const [a, b] = await Promise.all([decode(before), decode(after)]);
      if (a.width !== b.width || a.height !== b.height) return { sizes: [a.width, a.height, b.width, b.height] };
      const [left, top] = [Math.floor(box.x), Math.floor(box.y)];
      const [right, bottom] = [Math.ceil(box.x + box.width), Math.ceil(box.y + box.height)];
      let changes = null;
      for (let y = 0; y < a.height; ++y) {
        for (let x = 0; x < a.width; ++x) {
          const at = (y * a.width + x) * 4;
          const inside = x >= left && x < right && y >= top && y < bottom;
          if (inside || [0, 1, 2, 3].every((channel) => Math.abs(a.data[at + channel] - b.data[at + channel]) <= FAINTEST)) continue;
          changes ??= { pixels: 0, left: x, top: y, right: x + 1, bottom: y + 1 };
          changes.pixels++;
          changes.left = Math.min(changes.left, x);
          changes.right = Math.max(changes.right, x + 1);
          changes.bottom = y + 1;
        }
      }
      return changes;
    },
    [before.toString('base64'), after.toString('base64'), box],
  );
}

/** Lets an element paint beyond its box, as if it did not clip. */
function setUnclipped(element, unclipped) {
  if (unclipped) element.style.setProperty('overflow', 'visible', 'important');
  else element.style.removeProperty('overflow');
}

const screenshot = (page) => page.screenshot({ animations: 'disabled', caret: 'hide' });

/**
 * Where the page's pixels outside a box differ while `change(true)` holds from after `change(false)`
 * undoes it. Both pictures are drawn after the same change, so that Chromium draws the same parts
 * anew for each.
 */
async function changesWhile(page, comparer, change, box) {
  const [changed, unchanged] = await picturesWhile(page, change);
  return changesOutside(comparer, changed, unchanged, box);
}

async function picturesWhile(page, change) {
  await change(true);
  const changed = await screenshot(page);
  await change(false);
  return [changed, await screenshot(page)];
}

/**
 * Where the page's pixels outside a box differ while what an element holds is hidden, and whether it
 * shows anything at all: a body that shows nothing paints nowhere, and proves nothing.
 */
async function escapesOf(page, comparer, element, box) {
  const [hidden, shown] = await picturesWhile(page, (hide) => element.evaluate(setHidden, hide));
  return { shows: (await changesOutside(comparer, hidden, shown)) !== null, escapes: await changesOutside(comparer, hidden, shown, box) };
}

/** Each body, between two messages of Alice, in a transcript of its own. */
function transcriptsOf(bodies) {
  const events = bodies.flatMap((text, index) => [
    conversation({ id: `c${index}` }),
    message('before', { from: 'alice@example.com', name: 'Alice', text: 'see you at nine' }),
    message('body', { from: 'mallory@example.com', name: 'Mallory', text }),
    message('after', { from: 'alice@example.com', name: 'Alice', text: 'bring the map' }),
    { event: 'transcript' },
  ]);
  const { status, stdout } = spawnSync(executable, ['--headless', '-'], { input: toLines(events), encoding: 'utf8', maxBuffer: 1 << 28 });
  assert.equal(status, 0);
  return stdout.split('\n').slice(0, -1).map((line) => JSON.parse(line)).filter((line) => line.transcript !== undefined).map((line) => line.transcript);
}

// A cell clips what its body paints, and only that: the markers of a harmless list show whole. No body
// widens the table, and with it every other message's cell.
test('in the transcript, nothing that a body holds paints outside its cell', { timeout: TIME_LIMIT }, async (context) => {
  const bodies = [...HARMLESS_BODIES, ...HOSTILE_BODIES];
  const transcripts = transcriptsOf(bodies);
  assert.equal(transcripts.length, bodies.length);
  const browser = await chromium.launch({ executablePath: findChromium() });
  context.after(() => browser.close());
  const page = await browser.newPage();
  const comparer = await browser.newPage();

  const [escapes, cuts, blanks, widened] = [[], [], [], []];
  let tableWidth;
  for (const [index, transcript] of transcripts.entries()) {
    await page.setViewportSize({ width: 800, height: 600 });
    await page.setContent(transcript);
    // The whole document in view, so that one screenshot holds it.
    const size = await page.evaluate(() => ({ width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight }));
    await page.setViewportSize(size);
    const cell = page.locator('tr.msg > td.msgText').nth(1);
    assert.equal(await page.locator('tr.msg > td.msgText').count(), 3);
    const box = await cell.boundingBox();
    const width = await page.locator('#messageTable').evaluate((table) => table.getBoundingClientRect().width);
    tableWidth ??= width;
    if (width !== tableWidth) widened.push({ body: bodies[index].slice(0, 80), width });

    const { shows, escapes: changes } = await escapesOf(page, comparer, cell, box);
    if (!shows) blanks.push(bodies[index].slice(0, 80));
    if (changes) escapes.push({ body: bodies[index].slice(0, 80), ...changes });
    if (index < HARMLESS_BODIES.length) {
      const cut = await changesWhile(page, comparer, (unclipped) => cell.evaluate(setUnclipped, unclipped));
      if (cut) cuts.push({ body: bodies[index].slice(0, 80), ...cut });
    }
  }
  assert.deepEqual(blanks, [], 'these bodies show nothing');
  assert.deepEqual(escapes, []);
  assert.deepEqual(cuts, [], 'the clip cuts a harmless body');
  assert.deepEqual(widened, [], `these bodies widen the table from ${tableWidth} px`);
});

// A time is as wide as the reader's font makes it: a wider face, here letter spacing, must not push it
// out of its cell, and no body squeezes it.
test('in the transcript, each time shows whole on one line in any font', { timeout: TIME_LIMIT }, async (context) => {
  const bodies = ['hello', ...WIDENING_BODIES];
  const transcripts = transcriptsOf(bodies);
  const browser = await chromium.launch({ executablePath: findChromium() });
  context.after(() => browser.close());
  const page = await browser.newPage();
  const cut = [];
  for (const [index, transcript] of transcripts.entries()) {
    for (const font of ['serif', 'sans-serif', 'monospace']) {
      for (const spacing of ['normal', '0.25em']) {
        await page.setContent(transcript);
        await page.addStyleTag({ content: `body { font-family: ${font}; letter-spacing: ${spacing}; }` });
        const times = await page.$$eval('td.timeStamp', (cells) =>
          cells.map((cell) => {
            const range = document.createRange();
            range.selectNodeContents(cell);
            const text = range.getBoundingClientRect();
            const box = cell.getBoundingClientRect();
            const style = getComputedStyle(cell);
            const left = box.left + parseFloat(style.paddingLeft);
            const right = box.right - parseFloat(style.paddingRight);
            return { lines: range.getClientRects().length, inside: text.left >= left - 0.5 && text.right <= right + 0.5 };
          }),
        );
        assert.equal(times.length, 3);
        if (times.some(({ lines, inside }) => lines !== 1 || !inside)) cut.push({ body: bodies[index].slice(0, 40), font, spacing, times });
      }
    }
  }
  assert.deepEqual(cut, [], 'these times leave their cells');
});

const STYLES = ['default', 'minimal'];
const ESCAPING_IDS = [...ESCAPING_BODIES.map((_, index) => `escaping${index}`), 'file'];

// A message's box clips what its body paints, and only that: the markers of a harmless list and the
// focus ring of a link show whole.
pageTest('on the page, nothing that a body holds paints outside its message', {
  events: [
    conversation(),
    message('before', { from: 'alice@example.com', name: 'Alice', text: 'see you at nine' }),
    ...ESCAPING_BODIES.map((text, index) => message(ESCAPING_IDS[index], { from: 'mallory@example.com', name: 'Mallory', text })),
    // The text of a file message stands in a box of its own, below the file's.
    message('file', { from: 'mallory@example.com', files: [{ id: 'plan', name: 'plan.pdf' }], text: ESCAPING_BODIES.at(-1) }),
    message('link', { from: 'alice@example.com', name: 'Alice', text: 'https://example.com/map at the start, and at the end https://example.com/trail' }),
    message('lists', { from: 'alice@example.com', name: 'Alice', text: NARROW_LISTS }),
  ],
}, async ({ page, client }) => {
  const comparer = await page.context().browser().newPage();
  await page.setViewportSize({ width: 1000, height: 2400 });
  await page.mouse.move(0, 0);
  for (const style of STYLES) {
    await client.play({ event: 'appearance', style });
    await page.locator(`html[data-style="${style}"]`).waitFor();
    assert.ok(await page.$eval('#viewport', (viewport) => viewport.scrollHeight <= viewport.clientHeight), 'the messages do not fit in the window');

    const [escapes, blanks] = [[], []];
    for (const id of ESCAPING_IDS) {
      const text = messageOf(page, id).locator('.message > .text');
      const box = await messageOf(page, id).locator('.message:has(> .text)').boundingBox();
      const { shows, escapes: changes } = await escapesOf(page, comparer, text, box);
      if (!shows) blanks.push({ style, id });
      if (changes) escapes.push({ style, id, ...changes });
    }
    assert.deepEqual(blanks, [], 'these bodies show nothing');
    assert.deepEqual(escapes, []);

    const unclip = (id) => (unclipped) => messageOf(page, id).locator('.message').evaluate(setUnclipped, unclipped);
    assert.equal(await changesWhile(page, comparer, unclip('lists')), null, `${style}: the clip cuts the markers of a list`);
    for (const link of await messageOf(page, 'link').locator('.text a').all()) {
      await link.focus();
      assert.ok(await link.evaluate((element) => element.matches(':focus-visible')));
      assert.equal(await changesWhile(page, comparer, unclip('link')), null, `${style}: the clip cuts a focused link`);
    }
  }
});
