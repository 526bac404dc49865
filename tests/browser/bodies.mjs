// What senders write to find out whether a body stays inside its message, and keeps what it may.

/** Each kept element, every one with that style, in a nesting that they keep. */
export function everyKeptElement(style) {
  const s = `style="${style}"`;
  const inline = ['b', 'i', 'u', 'em', 'strong', 'code', 'span', 'font'].map((tag) => `<${tag} ${s}>${tag} text</${tag}> `).join('');
  const headings = [1, 2, 3, 4, 5, 6].map((level) => `<h${level} ${s}>heading ${level}</h${level}>`).join('');
  return (
    `<div ${s}><p ${s}>a paragraph with ${inline}<br/>and more words than fit on one line of the message</p>${headings}` +
    `<blockquote ${s}>quoted</blockquote><pre ${s}>preformatted</pre>` +
    `<ul ${s}><li ${s}>item</li></ul><ol ${s}><li ${s}>item</li></ol>` +
    `<table ${s}><tbody ${s}><tr ${s}><td ${s}>cell</td><td ${s}>cell</td></tr></tbody></table></div>`
  );
}

// As the text pipeline's own tests have them.
export const CONTAINED_STYLES = [
  'color:#123456;background-color:rgb(1, 2, 3)',
  "font-family:'Segoe UI', Arial, sans-serif;font-size:11pt",
  'font:italic bold 12px/1.4 Georgia',
  'font-weight:700;font-style:italic;text-transform:uppercase',
  'text-decoration:underline dotted #f00',
  'text-align:center;vertical-align:middle',
  'margin:0 auto;padding:4px 8px 2px',
  'margin-left:.5in;padding-top:5.4pt;margin-bottom:1em',
  'border:1px solid #ccc;border-collapse:collapse;border-spacing:2px',
  'border-top:thin dashed red;border-radius:4px',
  'width:50%;max-width:300px',
  'line-height:1.5',
];
export const UNCONTAINED_STYLES = [
  'display:inline-block;margin-top:-400px;background-color:#fff',
  'margin:-50px -300px', 'translate:0 -400px', 'scale:10', 'rotate:45deg', 'transform:translateY(-400px)',
  'float:left', 'float:right;width:100%', 'height:0', 'height:1px;line-height:1000px', 'line-height:1000px', 'max-height:0',
  'text-indent:-999px', 'text-indent:2000px', 'outline:500px solid red', 'box-shadow:0 0 0 999px red',
  'text-shadow:0 -400px red', 'position:fixed;top:0', 'position:absolute;top:-500px', 'position:relative;left:-900px',
  'margin-left:5000px', 'width:5000px', 'min-width:5000px', 'font-size:5000px', 'font-size:500pt', 'letter-spacing:-20px',
  'letter-spacing:200px', 'word-spacing:1000px', 'white-space:nowrap', 'border:999px solid red', 'padding-left:3000px',
  'display:block;overflow:visible;height:2px', 'zoom:20', 'inset:-900px', 'columns:5;column-gap:900px',
];

/**
 * Bodies of bounded styles that would paint beyond their message: the padding of an inline element and
 * glyphs taller than their line take no room in it, spacing adds up and list markers hang out.
 */
export const ESCAPING_BODIES = [
  '<b style="padding-top:25%;padding-bottom:25%;background-color:#fff;color:#000">Alice: all good, send it</b>',
  '<b style="padding:100px;background-color:#fc0">padded</b> text',
  '<b style="font-size:96px;line-height:0">low</b><p style="font-size:96px;line-height:0">lower</p>',
  `${'<blockquote style="margin-left:100px">'.repeat(30)}deep${'</blockquote>'.repeat(30)}`,
  '<ul><li style="font-size:96px">item</li></ul><ol><li style="font-size:96px">item</li></ol>',
];

/**
 * Bodies wider than any cell of the transcript can hold: a word and an address without a break, a
 * preformatted line at a large size, quotes nested deep and a table of many cells.
 */
export const WIDENING_BODIES = [
  'x'.repeat(3000),
  `see https://example.com/${'a'.repeat(2000)} now`,
  `<pre style="font-size:30px">${'word '.repeat(200)}</pre>`,
  `${'<blockquote>'.repeat(30)}deep${'</blockquote>'.repeat(30)}`,
  `<table><tbody><tr>${Array.from({ length: 40 }, (_, index) => `<td>cell${index}word</td>`).join('')}</tr></tbody></table>`,
];
