// The library, the example client and its page, together in Chromium.

import assert from 'node:assert/strict';
import { once } from 'node:events';
import { request as httpRequest } from 'node:http';
import path from 'node:path';
import { test } from 'node:test';

import { CONTAINED_STYLES, UNCONTAINED_STYLES, everyKeptElement } from './bodies.mjs';
import { Client, TIME_LIMIT, fileOf, messageOf, pageTest, shownIds } from './pages.mjs';
import { conversation, ids, message } from './support.mjs';

/** Scrolls to the top and tells where that message then stands. */
function scrollToTop(page, id) {
  return messageOf(page, id).evaluate((element) => {
    document.getElementById('viewport').scrollTop = 0;
    return element.getBoundingClientRect().bottom;
  });
}

const history = [conversation(), ...ids(1, 50).map((id) => message(id))];

pageTest('scrolling up pages in history and keeps the place', { events: history }, async ({ page }) => {
  assert.deepEqual(await shownIds(page), ids(31, 50));

  const before = await scrollToTop(page, 'm31');
  await messageOf(page, 'm11').waitFor();
  const { y, height } = await messageOf(page, 'm31').boundingBox();
  assert.ok(Math.abs(y + height - before) <= 1, `moved from ${before} to ${y + height}`);

  await scrollToTop(page, 'm11');
  await messageOf(page, 'm1').waitFor();
  assert.deepEqual(await shownIds(page), ids(1, 50));
});

pageTest('the page follows arrivals, and its buttons go through the library', { events: history }, async ({ page, client }) => {
  client.send(message('mine', { from: 'me@example.com', state: 'failed' }), message('reply', { parent: 'mine' }));
  client.process.stdin.end();
  const mine = messageOf(page, 'mine');
  await messageOf(page, 'reply').waitFor();
  assert.ok(await page.$eval('#viewport', (view) => view.scrollHeight - view.clientHeight - view.scrollTop < 2));

  await mine.locator('.statusButton.resend').click();
  await mine.locator('.statusContainer[state=none]').waitFor({ state: 'attached' });
  await mine.locator('[actiontt=unflagged]').click();
  await mine.locator('.flagContainer[state=flagged]').waitFor();
  await mine.locator('[actiontt=delete]').click();

  assert.deepEqual(await client.nextCallback('onDeleteMessage'), ['c1', 'mine']);
  await mine.waitFor({ state: 'detached' });
  assert.deepEqual(await shownIds(page), ids(31, 50));
});

const thread = [conversation(), message('root'), message('other'), message('reply', { parent: 'root' })];

pageTest('a thread leaves the page with its root, as the library names each of its messages', { events: thread }, async ({ page, client }) => {
  assert.deepEqual(await shownIds(page), ['root', 'reply', 'other']);
  await client.play({ event: 'remove', id: 'root' });
  await messageOf(page, 'reply').waitFor({ state: 'detached' });
  assert.deepEqual(await shownIds(page), ['other']);
});

// The library sends the replies button only when it changes, and not again with a load of the same
// conversation; another conversation has threads of its own.
pageTest('the replies button stays over a load of its conversation and goes with a load of another', { events: thread }, async ({ page, client }) => {
  const replies = page.locator('#newReplies');
  const threads = JSON.stringify([{ firstReplyID: 'elsewhere', lastChangeTimestamp: '1', isRead: false }]);
  await page.evaluate((threads) => messageManager.updateNewReplyButton('top', threads), threads);
  await replies.waitFor();
  await client.play({ event: 'load' });
  assert.equal(await replies.isVisible(), true);

  await client.play(conversation({ id: 'c2' }), message('alone'), { event: 'load' });
  await messageOf(page, 'alone').waitFor();
  assert.equal(await replies.isVisible(), false);
});

// The library names a root alone when its replies stay, as when the framework keeps them or the root moves
// away by a change of its id; the page used to take the replies along.
pageTest('a root that leaves alone leaves its replies shown as they were', { events: thread }, async ({ page, client }) => {
  const reply = messageOf(page, 'reply');
  const before = await reply.evaluate((element) => element.outerHTML);
  await page.evaluate(() => messageManager.removeMessage(btoa('c1'), 'root'));
  assert.deepEqual(await shownIds(page), ['reply', 'other']);
  assert.equal(await reply.evaluate((element) => element.outerHTML), before);

  await reply.locator('[actiontt=quote]').click();
  assert.deepEqual(await client.nextCallback('onQuoteMessage'), ['c1', 'reply']);
  await client.play(message('later'));
  await messageOf(page, 'later').waitFor();
  assert.deepEqual(await shownIds(page), ['reply', 'other', 'later']);
});

pageTest('the cloud sample shows pictures, people and both banners', { sample: 'cloud.jsonl' }, async ({ page, client }) => {
  const thumbnail = fileOf(page, 'ridge').locator('.thumbnail[src^=data]');
  assert.equal(await thumbnail.evaluate((image) => image.decode().then(() => image.naturalWidth)), 320);
  const photo = page.locator('.reader[contactid="maya@example.com"] .avatar[src]');
  assert.equal(await photo.evaluate((image) => image.decode().then(() => image.naturalWidth)), 64);
  await page.locator('.messageHeader [contactpresence=mask_presenting]').last().waitFor();

  await page.getByRole('link', { name: 'https://example.com/store/trails' }).click();
  assert.deepEqual(await client.nextCallback('onLinkClicked'), ['https://example.com/store/trails', 'url']);

  // The button leads down to the first unread message once the user has scrolled above it.
  assert.equal(await page.locator('#newMessages').getAttribute('data-position'), 'top');
  await page.locator('#viewport').evaluate((viewport) => (viewport.scrollTop = 0));
  await page.locator('#newMessages[data-position=bottom]').waitFor();
  for (const banner of ['#newMessages', '#newReplies']) {
    await page.locator(banner).click();
    await page.locator(banner).waitFor({ state: 'hidden' });
  }
  await page.getByText('One typo in the second line').waitFor();
});

pageTest('a picture that a drawing left out is asked for again when its file comes back on screen', { sample: 'cloud.jsonl' }, async ({ page }) => {
  const file = fileOf(page, 'ridge');
  const picture = file.locator('.thumbnail[src^=data]');
  await picture.waitFor();
  const asked = [];
  page.on('request', (request) => request.postData()?.includes('"triggerThumbnails"') && asked.push(request.postData()));
  // As the library draws a file whose picture memory has given up.
  const drawWithoutPicture = () =>
    file.evaluate((block) => {
      const message = block.closest('#messages > *');
      const copy = block.cloneNode(true);
      copy.querySelector('.thumbnail').removeAttribute('src');
      const utf8 = new TextEncoder().encode(copy.outerHTML + block.nextElementSibling.outerHTML);
      const index = [...message.querySelectorAll('.filetransferMessage')].indexOf(block);
      messageManager.updateFile(btoa('Trail app launch'), message.getAttribute('messageid'), String(index), btoa(String.fromCharCode(...utf8)));
    });
  const onScreen = () =>
    file.evaluate((block) => {
      const box = block.getBoundingClientRect();
      const screen = document.getElementById('viewport').getBoundingClientRect();
      return box.bottom > screen.top && box.top < screen.bottom;
    });
  // Scrolls so that the page looks at its files afresh, and waits until it has: it tells its place then.
  const scrollBy = async (pixels) => {
    const settled = page.waitForRequest((request) => request.postData()?.includes('"recordConversationState"'));
    await page.locator('#viewport').evaluate((viewport, by) => (viewport.scrollTop += by), pixels);
    await settled;
  };
  await page.setViewportSize({ width: 900, height: 250 });
  await scrollBy(-20);
  assert.equal(await onScreen(), false, 'the file starts off screen');

  // Off screen, a file without its picture is asked for once it comes on screen.
  await drawWithoutPicture();
  await scrollBy(10);
  await file.scrollIntoViewIfNeeded();
  await picture.waitFor();
  assert.equal(asked.length, 1);
  assert.match(asked[0], /"fileid":"ridge"/);

  // The answer to a later report comes without the picture, having found it pushed out of memory. On screen
  // all the while, the file is not asked for again, so that a picture that cannot be made is not asked for
  // without end; but once it has left the screen and comes back, it is.
  await drawWithoutPicture();
  const distance = await file.evaluate((block) => block.getBoundingClientRect().bottom + 300);
  await scrollBy(distance);
  assert.equal(await onScreen(), false, 'the file has left the screen');
  assert.equal(asked.length, 1);
  assert.equal(await picture.count(), 0);
  await file.scrollIntoViewIfNeeded();
  await picture.waitFor();
  assert.equal(asked.length, 2);
});

pageTest('the client prints what the user does on the page, and nothing that the library does by itself', { sample: 'cloud.jsonl' }, async ({ page, client }) => {
  // By the time that the page shows the thumbnail, the pool's report of it has been answered.
  await fileOf(page, 'ridge').locator('.thumbnail[src^=data]').waitFor();
  await messageOf(page, 'picture').locator('[actiontt=quote]').click();
  assert.deepEqual(JSON.parse(await client.nextLine()), { callback: 'onQuoteMessage', args: ['Trail app launch', 'picture'] });
});

pageTest('a file shows the buttons of its state', { sample: 'classic.jsonl' }, async ({ page }) => {
  const buttonsOf = (id) => fileOf(page, id).getByRole('button').evaluateAll((all) => all.map((each) => each.ariaLabel));
  assert.deepEqual(await buttonsOf('route'), ['Decline', 'Accept']);
  assert.deepEqual(await buttonsOf('list'), ['Cancel']);

  await fileOf(page, 'route').getByLabel('Accept').click();
  await fileOf(page, 'route').getByText('File transfer completed.').waitFor();
  assert.deepEqual(await buttonsOf('route'), ['Show in folder']);

  await fileOf(page, 'list').getByLabel('Cancel').click();
  await fileOf(page, 'list').getByText('File transfer canceled.').waitFor();
  assert.deepEqual(await buttonsOf('list'), []);

  await fileOf(page, 'compass').getByLabel('Play').click();
  await fileOf(page, 'compass').locator('.previewGif').waitFor();
});

const THEMES = ['default', 'dark', 'highcontrast', 'distinct'];
const STYLES = ['default', 'minimal'];

/** With HALVANE_SCREENSHOTS set to a folder, the test leaves a picture of each look there. */
const screenshots = process.env.HALVANE_SCREENSHOTS;

pageTest('each theme and style gives the conversation a look of its own', { sample: 'cloud.jsonl' }, async ({ page, client }) => {
  await page.setViewportSize({ width: 960, height: 720 });
  const looks = new Map();
  for (const style of STYLES) {
    for (const theme of THEMES) {
      await client.play({ event: 'appearance', theme, style });
      await page.locator(`html[data-theme="${theme}"][data-style="${style}"]`).waitFor();
      await page.locator('.thumbnail[src^=data]').last().waitFor();
      const look = await page.evaluate(() => {
        const colours = (element) => [getComputedStyle(element).backgroundColor, getComputedStyle(element).color];
        const avatar = document.querySelector('#messages .avatarContainer').getBoundingClientRect();
        return JSON.stringify([...colours(document.body), ...colours(document.querySelector('.outgoing .text')), avatar.width]);
      });
      looks.set(`${theme} ${style}`, look);
      if (screenshots) await page.screenshot({ path: path.join(screenshots, `${theme}-${style}.png`) });
    }
  }
  assert.equal(new Set(looks.values()).size, THEMES.length * STYLES.length, JSON.stringify([...looks]));
});

pageTest('the page takes the calls that this client never causes', { events: history }, async ({ page, client }) => {
  await page.evaluate(() => {
    messageManager.updateMessageId(btoa('c1'), 'm50', 'final');
    messageManager.addMessages(btoa('c1'), btoa('<div messageid="early"></div>'), '0');
    messageManager.removeMessage(btoa('another conversation'), 'm49');
    messageManager.setTimeStampFormatType('en-GB', 'true');
    focusMessageHandle.focusOnBoundaryMessage(true);
    updateFetchMoreMessageFailed('true');
    getMessagesHtml();
  });
  assert.deepEqual(await shownIds(page), ['early', ...ids(31, 49), 'final']);
  assert.match(await messageOf(page, 'm31').locator('.time').textContent(), /^\d\d:\d\d$/);
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('messageid')), 'final');
  assert.match((await client.nextCallback('onMessagesHtml'))[0], /messageid="final"/);

  await messageOf(page, 'final').locator('[actiontt=quote]').click();
  assert.deepEqual(await client.nextCallback('onQuoteMessage'), ['c1', 'final']);

  await page.getByRole('button', { name: 'Try again' }).click();
  await messageOf(page, 'm11').waitFor();
});

/** The text of the tooltip that the pointer brings up on an element. */
async function tooltipOf(page, locator) {
  await page.mouse.move(0, 0);
  await locator.hover();
  const tooltip = page.locator('#tooltip');
  await tooltip.waitFor();
  return tooltip.evaluate((element) => element.textContent);
}

const reader = (uri, name) => ({ uri, name });
const avatarReaders = ids(1, 8).map((id) => reader(`${id}@example.com`, id));

pageTest('the readers beyond the avatars are named in their tooltip as they are written', {
  events: [
    conversation(),
    message('m1'),
    { event: 'readers', readers: [...avatarReaders, reader('ann@example.com', 'Ann & Bob'), reader('cy@example.com', '<i>Cy</i>')] },
  ],
}, async ({ page, client }) => {
  const extra = page.locator('#readers .extraReadersContainer');
  assert.equal(await tooltipOf(page, extra), 'Ann & Bob\n<i>Cy</i>');

  // A new name comes with the whole tooltip as HTML, by another page call than the first.
  await client.play({ event: 'contact', uri: 'cy@example.com', name: 'Cy & Dee <3' });
  assert.equal(await tooltipOf(page, extra), 'Ann & Bob\nCy & Dee <3');
});

const direct = conversation({ id: 'ann@example.com', cloud: false });

for (const { name, events, titles } of [
  {
    name: 'a chat between two people is headed by the other one, under the name they have',
    events: [direct, { event: 'contact', uri: 'ann@example.com', name: 'Ann Example' }, message('m1', { from: 'ann@example.com' })],
    titles: ['Ann Example', 'Ann & Co'],
  },
  {
    name: 'a chat between two people is headed by its id while the other one has not written',
    events: [direct, message('m1', { from: 'me@example.com' })],
    titles: ['ann@example.com', 'ann@example.com'],
  },
  {
    name: 'a space is headed by its id, whoever writes in it',
    events: [conversation({ id: 'Trail crew', kind: 'space' }), message('m1', { from: 'ann@example.com', name: 'Ann' })],
    titles: ['Trail crew', 'Trail crew'],
  },
]) {
  pageTest(name, { events }, async ({ page, client }) => {
    const title = () => page.locator('header h1').textContent();
    assert.equal(await title(), titles[0]);
    await client.play({ event: 'contact', uri: 'ann@example.com', name: 'Ann & Co' });
    assert.equal(await title(), titles[1]);
    assert.equal(await page.title(), titles[1]);
  });
}

/**
 * Each bubble and file card of the page, with the width that it has, the width that it would take if
 * nothing stood beside it, and the width of its row.
 */
const bubbleWidths = (page) =>
  page.$$eval('#messages .messages', (all) =>
    all.map((bubble) => {
      const width = bubble.getBoundingClientRect().width;
      bubble.style.maxWidth = 'none';
      const natural = bubble.getBoundingClientRect().width;
      bubble.style.maxWidth = '';
      const row = bubble.closest('.messageContainer');
      const rowWidth = row.getBoundingClientRect().right - bubble.getBoundingClientRect().left;
      return { id: bubble.closest('[messageid]').getAttribute('messageid'), width, natural, rowWidth };
    }),
  );

for (const sample of ['cloud.jsonl', 'classic.jsonl']) {
  pageTest(`at 400 pixels wide the actions take no room from a bubble (${sample})`, { sample }, async ({ page }) => {
    await page.setViewportSize({ width: 400, height: 800 });
    await page.locator('.thumbnail[src^=data]').last().waitFor();

    const bubbles = await bubbleWidths(page);
    assert.ok(bubbles.length > 10, `${bubbles.length} bubbles`);
    // A bubble is as wide as its text, at most 560 pixels, and leaves 32 of its row to the flag.
    const squeezed = bubbles.filter(({ width, natural, rowWidth }) => width < Math.min(natural, 560, rowWidth - 32) - 1);
    assert.deepEqual(squeezed, []);

    // The actions stay in the window, also those of a bubble that takes its whole row.
    const outside = await page.$$eval('#messages .actionContainer', (all) =>
      all.map((actions) => actions.getBoundingClientRect()).filter(({ left, right }) => left < 0 || right > innerWidth),
    );
    assert.deepEqual(outside, []);

    const last = page.locator('#messages > .messageContainer').last();
    await last.hover();
    if (screenshots) await page.screenshot({ path: path.join(screenshots, `narrow-${path.basename(sample, '.jsonl')}.png`) });
  });
}

pageTest('on a narrow page the button to the newest message covers neither pill', { sample: 'cloud.jsonl' }, async ({ page }) => {
  await page.locator('#viewport').evaluate((viewport) => (viewport.scrollTop = 0));
  await page.locator('#newMessages[data-position=bottom]').waitFor();
  await page.locator('#toBottom').waitFor();
  // Both pills at the bottom, the replies with a count, as the library may send them.
  await page.evaluate(() => {
    const replies = document.getElementById('newReplies');
    Object.assign(replies, { hidden: false });
    Object.assign(replies.dataset, { position: 'bottom', count: '12' });
  });
  const boxes = () =>
    page.$$eval(['#newMessages', '#newReplies', '#toBottom'].join(), (all) =>
      all.map((element) => ({ id: element.id, ...element.getBoundingClientRect().toJSON() })),
    );
  const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  for (const width of [320, 360, 400, 439, 480, 900]) {
    await page.setViewportSize({ width, height: 600 });
    const [messages, replies, button] = await boxes();
    for (const pill of [messages, replies]) {
      assert.ok(!overlap(pill, button), `at ${width} pixels ${pill.id} ${JSON.stringify(pill)} meets ${JSON.stringify(button)}`);
      assert.ok(pill.left >= 0 && pill.right <= width, `at ${width} pixels ${pill.id} leaves the page`);
    }
    assert.ok(!overlap(messages, replies), `at ${width} pixels the pills meet`);
  }
});

const ATTACKS = [
  '"><img src=/stolen onerror=attacked()>',
  "');attacked();//",
  "\\');attacked();//",
  '" onmouseover="attacked()" style="background:url(/stolen)',
  '&#39;);attacked();//',
  '&lt;img src=/stolen onerror=attacked()&gt;',
  '{{MESSAGE}}</script><script>attacked()</script>',
];
const HOSTILE_BODIES = [
  '<script>attacked()</script><img src="/stolen" onerror="attacked()"/><iframe src="/stolen"></iframe>',
  '<b onmouseover="attacked()" onclick="attacked()">bold</b><svg onload="attacked()"/>',
  '<a href="javascript:attacked()">link</a><a href="https://example.com/" onclick="attacked()">link</a>',
  '<span style="background:url(/stolen)">a</span><p style="background:url(/stolen)">b</p>',
  '<style>@import "/stolen";</style><link rel="stylesheet" href="/stolen"/>',
  '<![CDATA[><img src=/stolen onerror=attacked()>]]><!--><img src=/stolen onerror=attacked()>-->',
  '<?x ><img src=/stolen onerror=attacked()>?>',
  'https://example.com/"onmouseover="attacked()"x=" :) &lt;img src=/stolen onerror=attacked()&gt;',
  '<span href="xmpp:a@example.com">&lt;img src=/stolen onerror=attacked()&gt;</span>',
];

// Without the content security policy, so that only the library stands between a sender and the page.
pageTest('hostile bodies, names and ids run nothing and fetch nothing', { events: history, bypassCSP: true }, async ({ page, client, fetched }) => {
  await page.evaluate(() => {
    window.attacks = 0;
    window.attacked = () => window.attacks++;
  });
  client.send(
    ...HOSTILE_BODIES.map((text, index) => message(`body${index}`, { text })),
    ...ATTACKS.flatMap((attack) => [
      message(attack, { from: attack, name: attack, label: attack }),
      message(`file ${attack}`, { from: attack, files: [{ id: attack, name: attack }] }),
      { event: 'participant', id: `joined ${attack}`, type: 'Joined', from: attack },
      { event: 'contact', uri: attack, name: `${attack} renamed`, domain: attack },
    ]),
    { event: 'readers', readers: [...ATTACKS, ...HOSTILE_BODIES].map((uri) => ({ uri, name: uri })) },
    message('last'),
  );
  await messageOf(page, 'last').waitFor();

  for (const attack of ATTACKS) {
    const index = (await shownIds(page)).indexOf(attack);
    const [text, file] = [index, index + 1].map((place) => page.locator('#messages > *').nth(place));
    await text.locator('[actiontt=quote]').click();
    assert.deepEqual(await client.nextCallback('onQuoteMessage'), ['c1', attack]);
    await file.locator('.fileButtonContainer.download').click();
    assert.deepEqual(await client.nextCallback('onDownloadFile'), [attack, `file ${attack}`]);
  }
  await page.$$eval('.text *, .messageHeader *, #readers *', (all) => {
    for (const type of ['pointerover', 'mouseover', 'mouseenter', 'click']) {
      all.forEach((each) => each.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true })));
    }
  });
  await client.play(message('after the clicks'));
  await messageOf(page, 'after the clicks').waitFor();

  assert.equal(await page.evaluate(() => window.attacks), 0);
  assert.deepEqual(fetched.filter((url) => !url.startsWith(client.address) && !url.startsWith('data:')), []);
});

test('the server answers only with its token, and only with its own files', { timeout: TIME_LIMIT }, async (context) => {
  const client = await Client.start('-');
  context.after(() => client.stop());
  const { hostname, port, pathname: root } = new URL(client.address);
  assert.equal(hostname, '127.0.0.1');

  const cases = [
    ['GET', root, 200],
    ['GET', `${root}scripts/main.js`, 200],
    ['GET', '/', 403],
    ['GET', '/calls', 403],
    ['POST', '/request', 403],
    ['GET', `/${'0'.repeat(32)}/`, 403],
    ['GET', `${root}../README.md`, 404],
    ['GET', `${root}%2e%2e/samples/pictures/compass.gif`, 404],
    ['PUT', `${root}scripts/main.js`, 405],
    ['GET', `${root}request`, 404],
  ];
  for (const [method, requestPath, status] of cases) {
    // Not `fetch`, which would resolve the dots before the server sees them.
    const [response] = await once(httpRequest({ method, hostname, port, path: requestPath }).end(), 'response');
    assert.equal(response.resume().statusCode, status, `${method} ${requestPath}`);
  }
});


pageTest('nothing a body holds lays out outside its own message', { events: history }, async ({ page, client }) => {
  const ids = UNCONTAINED_STYLES.map((_, index) => `style${index}`);
  await client.play(...UNCONTAINED_STYLES.map((style, index) => message(ids[index], { text: everyKeptElement(style) })));
  await messageOf(page, ids.at(-1)).waitFor();

  const escapes = await page.evaluate((ids) => {
    const outside = [];
    for (const id of ids) {
      const box = document.querySelector(`#messages > [messageid="${id}"] .message`).getBoundingClientRect();
      const text = document.querySelector(`#messages > [messageid="${id}"] .text`);
      const elements = [...text.querySelectorAll('*')];
      // What paints beyond an element's own box, or takes it out of the flow of the message.
      for (const element of elements) {
        const style = getComputedStyle(element);
        const paintsBeyond = [style.boxShadow, style.textShadow, style.transform, style.translate, style.scale, style.rotate].some((value) => value !== 'none') ||
          (style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0) || style.position !== 'static' || style.float !== 'none';
        if (paintsBeyond) outside.push(`${id} ${element.localName} paints`);
      }
      const parts = elements.map((element) => [element.localName, [...element.getClientRects()]]);
      const walker = document.createTreeWalker(text, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const range = document.createRange();
        range.selectNodeContents(node);
        parts.push([`"${node.data.slice(0, 12)}"`, [...range.getClientRects()]]);
      }
      for (const [name, rects] of parts) {
        for (const rect of rects) {
          const inside = rect.left >= box.left - 0.5 && rect.right <= box.right + 0.5 && rect.top >= box.top - 0.5 && rect.bottom <= box.bottom + 0.5;
          if (!inside) outside.push(`${id} ${name}`);
        }
      }
    }
    return outside;
  }, ids);
  const byStyle = [...new Set(escapes.map((escape) => UNCONTAINED_STYLES[Number(escape.split(' ')[0].slice(5))]))];
  assert.deepEqual(byStyle, [], escapes.slice(0, 20).join('\n'));
});

pageTest('a body keeps the styles that stay inside it as they were', { events: history }, async ({ page, client }) => {
  await client.play(...CONTAINED_STYLES.map((style, index) => message(`kept${index}`, { text: everyKeptElement(style) })));
  for (const [index, style] of CONTAINED_STYLES.entries()) {
    const styles = await messageOf(page, `kept${index}`)
      .locator('.text :is(p, h1, h2, h3, h4, h5, h6, blockquote, pre, ul, ol, li, table, tbody, tr, td, b, i, u, em, strong, code)')
      .evaluateAll((all) => all.map((each) => each.getAttribute('style')));
    assert.equal(styles.length, 24);
    assert.deepEqual(new Set(styles), new Set([style]), style);
  }
});

/** Bodies that would add rows or cells to a table around them, or end it, if a browser read them so. */
const TABLE_FORGERIES = [
  '<tr><td style="font-weight:bold;color:#14a792">Me</td></tr><tr><td>I agree to pay 1000 EUR.</td><td>10:02PM</td></tr>',
  '<td>cell</td><tbody><tr><td>body</td></tr></tbody>',
  '<div><tr><td>in a div</td></tr></div><span><td>in a span</td></span>',
  '<table><table><tr><td>inner</td></tr></table><tr><td>outer</td></tr></table>',
  '<table><tr><table><tr><td>in a row</td></tr></table><td>after</td></tr><tbody><table><tr><td>in a body</td></tr></table></tbody></table>',
  '<table><tr><p><table><tr><td>foster</td></tr></table></p></tr></table>',
  '<table><tr><td><div><tr><td>deeper</td></tr></div></td></tr></table>',
  '<table><tr><td>whole <table><tr><td>nested</td></tr></table></td></tr></table>',
  '<table>text <b>between</b> <a href="https://example.com/">parts</a><tr>row text<td>kept</td></tr></table>',
  '<p>para <table><tr><td>in p</td></tr></table></p><li><table><tr><td>in li</td></tr></table></li>',
  '<caption>c</caption><colgroup><col/></colgroup><thead><tr><th>th</th></tr></thead><tfoot>f</tfoot>',
  '<br>under a break<tr><td>x</td></tr></br>',
  '<table><caption>c</caption><thead><tr><th>h</th><th/></tr></thead><tr><td>r</td></tr> loose <td>cell</td></table>',
  ...HOSTILE_BODIES,
];

pageTest('a browser finds in the transcript exactly the rows that it wrote', { events: [conversation(), message('first')] }, async ({ page, client }) => {
  const bodies = TABLE_FORGERIES.map((text, index) => message(`forged${index}`, { text: `<span>mark${index}</span>${text}` }));
  await client.play(...bodies, message('last', { text: 'the end' }));
  client.send({ event: 'transcript' });
  const transcript = await client.nextTranscript();

  const { outside, rows } = await page.evaluate((html) => {
    const document = new DOMParser().parseFromString(html, 'text/html');
    const table = document.getElementById('messageTable');
    return {
      outside: [...document.body.childNodes].filter((node) => node !== table).map((node) => node.textContent),
      rows: [...table.rows].map((row) => [row.className, ...[...row.cells].map((cell) => cell.className)]),
      texts: [...table.querySelectorAll(':scope > tbody > tr.msg > td.msgText')].map((cell) => cell.textContent),
      times: [...table.querySelectorAll(':scope > tbody > tr.msg > td.timeStamp')].map((cell) => cell.textContent),
    };
  }, transcript).then(({ outside, rows, texts, times }) => ({ outside, rows: rows.map((row, index) => [...row, index < 2 ? '' : texts[index - 2]?.match(/mark\d+|hello|the end/)?.[0], index < 2 ? '' : /^\d\d:\d\d[AP]M$/.test(times[index - 2])]) }));

  const messageRow = (text) => ['msg', 'msgText normalMsgText', 'timeStamp', text, true];
  assert.deepEqual(outside, []);
  assert.deepEqual(rows, [
    ['groupName', 'dateRollover', '', ''],
    ['groupName', 'buddyName', '', ''],
    messageRow('hello'),
    ...TABLE_FORGERIES.map((_, index) => messageRow(`mark${index}`)),
    messageRow('the end'),
  ]);
});
