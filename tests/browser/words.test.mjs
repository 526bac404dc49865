// The words of bodies whose markup is left out in part, as the example's page shows them in Chromium.

import assert from 'node:assert/strict';

import { messageOf, pageTest } from './pages.mjs';
import { conversation, message } from './support.mjs';

/** Bodies, the words that a browser shows for each, in order, and the rows of its table if it has one. */
const BODIES = [
  { text: '<p>Steps:<ol><li>one</li><li>two</li></ol></p>', words: ['Steps:', 'one', 'two'] },
  { text: '<center>Centered title</center><hr/>after rule', words: ['Centered', 'title', 'after', 'rule'] },
  { text: '<dl><dt>Term</dt><dd>Meaning</dd></dl>next', words: ['Term', 'Meaning', 'next'] },
  {
    text: '<section>first</section><article>second</article><figure>third<figcaption>fourth</figcaption></figure>',
    words: ['first', 'second', 'third', 'fourth'],
  },
  { text: '<div>kept<center>middle</center>end</div><b>bold<aside>aside</aside>tail</b>', words: ['kept', 'middle', 'end', 'bold', 'aside', 'tail'] },
  { text: '<ul><li>alpha<li>beta</li></li></ul><h1>Title<h2>Subtitle</h2></h1>', words: ['alpha', 'beta', 'Title', 'Subtitle'] },
  {
    text: '<table><tbody><tr><th>Region</th><th>Sales</th></tr><tr><td>North</td><td>12</td></tr></tbody></table>',
    words: ['Region', 'Sales', 'North', '12'],
    rows: 2,
  },
  {
    text: '<table><caption>Quarter</caption><thead><tr><th>A</th><th>B</th></tr></thead><tr><td>1</td><td>2</td></tr> loose <tr><td>3</td></tr></table>',
    words: ['Quarter', 'A', 'B', '1', '2', 'loose', '3'],
    rows: 5,
  },
  {
    text: 'Details: <a href="https://example.com/plan" target="_blank">the plan</a>, thanks.',
    words: ['Details:', 'the', 'plan,', 'thanks.'],
  },
  {
    text: '<a href="https://example.com/" title="Home">home</a> and <a href="https://example.com/" rel="noopener" style="color:#1155cc">away</a>',
    words: ['home', 'and', 'away'],
  },
  { text: 'see<a href="https://example.com/" title="t"><center>inside</center>link</a>', words: ['see', 'inside', 'link'] },
  // Deep enough that a row and a cell for each level would pass the parser's depth limit.
  {
    text: '<table><tr><td>a</td><td>b</td></tr>'.repeat(90) + '</table>'.repeat(90),
    words: Array(90).fill(['a', 'b']).flat(),
    rows: 90,
  },
  // Shown without its markup, as it nests too deep.
  {
    text: Array.from({ length: 80 }, (_, index) => `<table><tr><span>w${index}`).join('') + '</span></tr></table>'.repeat(80),
    words: Array.from({ length: 80 }, (_, index) => `w${index}`),
  },
  { text: '<fieldset><legend>Shipping</legend>Address</fieldset><select><option>small</option><option>large</option></select>next', words: ['Shipping', 'Address', 'small', 'large', 'next'] },
  { text: 'a<textarea>ta</textarea>x<script>sc</script>u<video>vid</video>w<svg><text>svgt</text></svg>r', words: ['a', 'ta', 'x', 'sc', 'u', 'vid', 'w', 'svgt', 'r'] },
];

for (const cloud of [true, false]) {
  const events = [conversation({ cloud }), ...BODIES.map(({ text }, index) => message(`body${index}`, { text }))];
  pageTest(`each word of a body whose markup is left out in part is shown apart and in order (cloud: ${cloud})`, { events }, async ({ page }) => {
    for (const [index, { text, words, rows }] of BODIES.entries()) {
      const body = messageOf(page, `body${index}`).locator('.text');
      const shown = await body.innerText();
      assert.deepEqual(shown.split(/\s+/).filter(Boolean), words, text);
      if (rows !== undefined) assert.equal(await body.locator('tr').count(), rows, text);
    }
  });
}
