// The contract of the example's headless mode, on which other programs rely.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { conversation, executable, ids, message, samplePath, toLines } from './support.mjs';

const load = { event: 'load' };
const request = (name, params) => ({ event: 'request', text: JSON.stringify({ name, params }) });

function play(events, { file = '-', cwd } = {}) {
  const options = { input: toLines(events), cwd, encoding: 'utf8', timeout: 60_000, maxBuffer: 1 << 26 };
  const { status, stdout, stderr } = spawnSync(executable, ['--headless', file], options);
  return { status, stderr, lines: stdout.split('\n').slice(0, -1).map((line) => JSON.parse(line)) };
}

/** The arguments of each call of that function of the page's `messageManager`. */
function callsOf(name, lines) {
  return lines
    .filter(({ script }) => script?.startsWith(`messageManager.${name}(`))
    .map(({ script }) => new Function('messageManager', `return ${script}`)({ [name]: (...texts) => texts }));
}

const decode = (base64) => Buffer.from(base64, 'base64').toString();
const idsIn = (base64) => [...decode(base64).matchAll(/<span messageid="(.*?)"/g)].map((match) => match[1]);

for (const cloud of [true, false]) {
  test(`a conversation loads, pages, receives and gives its transcript (cloud: ${cloud})`, () => {
    const { status, lines } = play([
      conversation({ cloud }),
      ...ids(1, 25).map((id) => message(id)),
      load,
      request('requestMoreMessages', { conversationId: 'c1', wantsOlder: true }),
      message('m26', { from: 'ann@example.com', name: 'Ann', text: '<b onclick="f()">see</b> www.example.com :)' }),
      { event: 'transcript' },
    ]);

    assert.equal(status, 0);
    assert.deepEqual(callsOf('loadConversation', lines).map((call) => idsIn(call[2])), [ids(6, 25)]);
    const added = callsOf('addMessagesById', lines);
    assert.deepEqual(added.map((call) => [idsIn(call[1]), call[2]]), [[ids(1, 5), ''], [['m26'], 'm25']]);
    assert.match(decode(added[1][1]), /<b>see<\/b> <a href="http:\/\/www\.example\.com".*src="emoticons\/smile\.svg"/);
    assert.match(lines.at(-1).transcript, /Ann.*<b>see<\/b>/s);
  });
}

test('removing a root takes its replies along', () => {
  const thread = [message('root'), message('other'), message('reply', { parent: 'root' })];
  const { lines } = play([conversation(), ...thread, load, { event: 'remove', id: 'root' }, load]);

  assert.equal(callsOf('removeMessage', lines)[0][1], 'root');
  assert.deepEqual(callsOf('loadConversation', lines).map((call) => idsIn(call[2])), [
    ['root', 'reply', 'other'],
    ['other'],
  ]);
});

test('a callback is printed with its arguments as they were, before the client answers it', () => {
  const id = '\'"\\\n\u2028<é>';
  const { lines } = play([
    conversation(),
    message(id),
    load,
    request('showContactDetail', { uri: 'a', top: 1, left: 2, width: 3, height: 4 }),
    request('deleteMessage', { conversationId: 'c1', messageId: id }),
  ]);

  const firstCallback = lines.findIndex((line) => line.callback);
  assert.deepEqual(lines.slice(firstCallback, firstCallback + 2), [
    { callback: 'onShowContactDetail', args: ['a', 2, 1, 3, 4] },
    { callback: 'onDeleteMessage', args: ['c1', id] },
  ]);
  assert.deepEqual(callsOf('removeMessage', lines.slice(firstCallback + 2)).map((call) => call[1]), [id]);
});

test('a bad line is reported with its place and skipped', () => {
  const badLines = [
    '{"event":',
    '[]',
    { event: 'dance' },
    { event: 'message' },
    message('m2', { time: 'noon' }),
    message('m3', { files: [{ id: 'f1', name: 'a.txt' }, { name: 'no id' }] }),
    message('m1'),
    { event: 'remove', id: 'unknown' },
  ];
  const { status, stderr, lines } = play([load, conversation(), '', message('m1'), ...badLines, load]);

  assert.equal(status, 1);
  const reported = [...stderr.matchAll(/^<stdin>:(\d+): ./gm)].map((match) => Number(match[1]));
  assert.deepEqual(reported, [1, 5, 6, 7, 8, 9, 10, 11, 12]);
  assert.deepEqual(callsOf('loadConversation', lines).map((call) => idsIn(call[2])), [['m1']]);
});

test('a file that cannot be read is a failure', () => {
  for (const file of ['no-such-file.jsonl', '.']) {
    const { status, stderr, lines } = play([], { file });
    assert.deepEqual({ status, lines }, { status: 2, lines: [] });
    assert.match(stderr, /cannot read/);
  }
});

test('a path that is no regular file is a bad line, and the client goes on', () => {
  const directory = mkdtempSync(join(tmpdir(), 'halvane-headless-'));
  try {
    assert.equal(spawnSync('mkfifo', [join(directory, 'pipe')]).status, 0);
    copyFileSync(samplePath('pictures/ridge.jpg'), join(directory, 'ridge.jpg'));
    const file = (id, path) => ({ id, name: 'a.jpg', path });
    const { status, stderr, lines } = play(
      [
        conversation(),
        message('m1', { files: [file('f1', 'pipe')] }),
        message('m2', { files: [file('f2', '/dev/zero')] }),
        { event: 'contact', uri: 'a@example.com', photo: 'pipe' },
        { event: 'contact', uri: 'a@example.com', photo: '/dev/zero' },
        message('m3', { files: [file('f3', 'ridge.jpg'), file('f4', 'ridge.jpg')] }),
        load,
      ],
      { cwd: directory },
    );

    assert.equal(status, 1);
    assert.deepEqual([...stderr.matchAll(/^<stdin>:(\d+): .*not a regular file$/gm)].map((match) => Number(match[1])), [2, 3, 4, 5]);
    assert.deepEqual(callsOf('loadConversation', lines).map((call) => idsIn(call[2])), [['m3']]);
    const thumbnails = lines.filter((line) => line.callback === 'onThumbnailReady').map(({ args }) => args[2]);
    assert.deepEqual(thumbnails.sort(), [0, 1]);
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
});

test('a photo that is no picture shows none, and the rest of its line counts', () => {
  const directory = mkdtempSync(join(tmpdir(), 'halvane-headless-'));
  try {
    writeFileSync(join(directory, 'notes.txt'), 'no picture');
    const { status, stderr, lines } = play(
      [conversation(), { event: 'contact', uri: 'a@example.com', name: 'Ann', photo: 'notes.txt' }, message('m1'), load],
      { cwd: directory },
    );

    assert.equal(status, 0, stderr);
    assert.match(decode(callsOf('loadConversation', lines)[0][2]), /<span>Ann<\/span>/);
    assert.deepEqual(lines.filter(({ script }) => script?.startsWith('contactManager.updateAvatar(')), []);
  } finally {
    rmSync(directory, { recursive: true, force: true });
  }
});

test('it waits for the thumbnails that the pool makes', () => {
  const files = [{ id: 'f1', name: 'ridge.jpg', path: 'pictures/ridge.jpg' }];
  const { lines } = play([conversation(), message('m1', { files }), load], { cwd: samplePath('') });

  assert.deepEqual(lines.filter((line) => line.callback), [{ callback: 'onThumbnailReady', args: ['c1', 'm1', 0, false] }]);
  assert.match(decode(callsOf('updateFile', lines).at(-1)[3]), /width="320" height="160".*src="data:image\/jpg;base64,\/9j\//);
});

test('a picture comes back when its conversation is shown again, though its report came while another was', () => {
  const picture = (id) => ({ id, name: `${id}.jpg`, path: 'pictures/ridge.jpg', state: 'DownloadCompleted' });
  const crowd = Array.from({ length: 70 }, (_, index) => picture(`crowd${index}`));
  const { lines } = play(
    [
      conversation(),
      message('m1', { files: [picture('f1')] }),
      load,
      conversation({ id: 'c2' }),
      message('m1', { files: crowd }),
      load,
      // The page that showed the first conversation asks late. The client's answer to what that brings
      // finds the second shown, which then pushes the picture out of memory.
      request('triggerThumbnails', {
        conversationId: 'c1',
        thumbnails: [{ fileid: 'f1', messageid: 'm1', fileidx: '0' }],
      }),
      load,
      { event: 'conversation', id: 'c1' },
      load,
    ],
    { cwd: samplePath('') },
  );

  const lastLoad = lines.findLastIndex(({ script }) => script?.startsWith('messageManager.loadConversation('));
  const shownAgain = lines.slice(lastLoad);
  const html = [
    ...callsOf('loadConversation', shownAgain).map((call) => call[2]),
    ...callsOf('updateFile', shownAgain).map((call) => call[3]),
  ];
  assert.match(html.map(decode).join(''), /fileid="f1".*src="data:image\/jpg;base64,\/9j\//s);
});

test('the samples play without a bad line', () => {
  for (const file of ['cloud.jsonl', 'classic.jsonl']) {
    const { status, stderr } = play([], { file, cwd: samplePath('') });
    assert.deepEqual({ status, stderr }, { status: 0, stderr: '' });
  }
});

test('a batch arrives in one notification and reaches a page at the bottom whole', () => {
  const member = (id) => ({ id, from: 'a@example.com', text: 'hi' });
  const burst = [...ids(4, 20), '', ...ids(21, 48)].map(member);
  const { status, stderr, lines } = play([
    conversation(),
    ...ids(1, 3).map((id) => message(id)),
    load,
    { event: 'batch', messages: burst },
    { event: 'batch', messages: [member('m49'), member('m49')] },
    { event: 'batch', messages: [member('m50'), member('m1')] },
    { event: 'batch' },
    { event: 'batch', messages: [member('m49')] },
  ]);

  assert.equal(status, 1);
  assert.deepEqual([...stderr.matchAll(/^<stdin>:(\d+): ./gm)].map((match) => Number(match[1])), [7, 8, 9]);
  assert.deepEqual(callsOf('addMessagesById', lines).map((call) => [idsIn(call[1]), call[2]]), [
    [ids(4, 23), 'm3'],
    [ids(24, 43), 'm23'],
    [ids(44, 48), 'm43'],
    [['m49'], 'm48'],
  ]);
});

/** The index of each line that a {"read": ...} line is. */
const readLines = (lines) => lines.flatMap((line, index) => (line.read ? [[index, line.read]] : []));

test('a message gets its final id, in its place or at its new time, and a focused page at the bottom reads it', () => {
  const { status, stderr, lines } = play([
    conversation(),
    ...ids(1, 3).map((id) => message(id, { time: id.slice(1) * 1_000_000 })),
    load,
    { event: 'messageId', id: 'm2', newId: 'n2' },
    { event: 'messageId', id: 'n2', newId: 'n9', time: 9_000_000 },
    { event: 'focus', on: true },
    message('', { time: 10_000_000 }),
    { event: 'messageId', id: '', newId: 'n10' },
    { event: 'messageId', id: 'gone', newId: 'x' },
    { event: 'messageId', id: 'm1', newId: 'm3' },
  ]);

  assert.equal(status, 1);
  assert.deepEqual([...stderr.matchAll(/^<stdin>:(\d+): (.*)$/gm)].map((match) => [Number(match[1]), match[2]]), [
    [11, 'there is no message "gone"'],
    [12, 'there already is a message "m3"'],
  ]);
  assert.deepEqual(callsOf('updateMessageId', lines).map((call) => call.slice(1)), [['m2', 'n2']]);
  assert.deepEqual(callsOf('removeMessage', lines).map((call) => call[1]), ['n2', '']);
  assert.deepEqual(callsOf('addMessagesById', lines).map((call) => [idsIn(call[1]), call[2]]), [
    [['n9'], 'm3'],
    [['n10'], 'n9'],
  ]);
  // Gaining the focus reads what is there; the message without an id is read once it has one.
  const lastAdded = lines.findLastIndex(({ script }) => script?.startsWith('messageManager.addMessagesById('));
  const reads = readLines(lines);
  assert.deepEqual(reads.map(([, id]) => id), ['c1', 'c1']);
  assert.ok(reads[1][0] > lastAdded);
});

test('a message read before that an id change puts after the last read time gets the banner', () => {
  const { status, lines } = play([
    conversation(),
    message('m1', { time: 1_000_000 }),
    message('x', { time: 1_500_000 }),
    { event: 'read' },
    message('r1', { parent: 'm1', from: 'b@example.com', time: 3_000_000 }),
    load,
    { event: 'messageId', id: 'x', newId: 'X', time: 4_000_000 },
  ]);

  assert.equal(status, 0);
  assert.deepEqual(callsOf('updateNewMessagesButton', lines), [['top', 'X']]);
});

test('the banner that leads to a removed message leads to the next one unread, or goes', () => {
  const { status, lines } = play([
    conversation(),
    message('m1', { time: 1_000_000 }),
    { event: 'read' },
    message('m2', { time: 2_000_000 }),
    message('m3', { time: 3_000_000 }),
    load,
    { event: 'remove', id: 'm2' },
    { event: 'remove', id: 'm3' },
  ]);

  assert.equal(status, 0);
  assert.deepEqual(callsOf('updateNewMessagesButton', lines), [
    ['top', 'm2'],
    ['top', 'm3'],
    ['none', ''],
  ]);
});

test('an edit draws the message again with its new text', () => {
  const { status, stderr, lines } = play([
    conversation(),
    message('m1'),
    load,
    { event: 'edit', id: 'm1', text: '<b>better</b>' },
    { event: 'edit', id: 'm2', text: 'none' },
  ]);

  assert.equal(status, 1);
  assert.match(stderr, /^<stdin>:5: there is no message "m2"$/m);
  const updates = callsOf('updateMessage', lines);
  assert.deepEqual(updates.map((call) => call[1]), ['m1']);
  assert.match(decode(updates[0][2]), /<b>better<\/b>/);
});

test('history comes only when the viewer asks for it: by paging, or by the banner around the last read time', () => {
  const older = { event: 'history', id: 'h1', from: 'b@example.com', text: 'older', time: 1_000_000 };
  const paging = play([
    conversation({ cloud: false }),
    older,
    message('m2', { time: 2_000_000 }),
    load,
    request('requestMoreMessages', { conversationId: 'c1', wantsOlder: true }),
    { ...older, id: 'm2' },
  ]);
  assert.equal(paging.status, 1);
  assert.match(paging.stderr, /^<stdin>:6: there already is a message "m2"$/m);
  assert.deepEqual(callsOf('loadConversation', paging.lines).map((call) => idsIn(call[2])), [['m2']]);
  assert.deepEqual(callsOf('addMessagesById', paging.lines).map((call) => [idsIn(call[1]), call[2]]), [[['h1'], '']]);

  // The read time lies before all that is loaded: the banner has the messages around it fetched, and
  // then leads to the first one unread, as a load does.
  const banner = play([
    conversation(),
    older,
    message('m0', { time: 1_500_000 }),
    { event: 'read' },
    { event: 'remove', id: 'm0' },
    message('m2', { time: 2_000_000 }),
    message('m3', { time: 3_000_000 }),
    load,
  ]);
  assert.equal(banner.status, 0);
  assert.deepEqual(callsOf('addMessagesById', banner.lines).map((call) => idsIn(call[1])), [['h1']]);
  assert.deepEqual(callsOf('updateNewMessagesButton', banner.lines).at(-1), ['top', 'm2']);
});

test('the focus reads a conversation at the bottom each time that it comes, and only then', () => {
  const { status, stderr, lines } = play([
    conversation(),
    message('m1'),
    load,
    message('m2'),
    { event: 'focus', on: true },
    message('m3'),
    { event: 'focus', on: false },
    message('m4'),
    { event: 'focus', on: false },
    { event: 'focus' },
    { event: 'focus', on: true },
  ]);

  assert.equal(status, 1);
  assert.match(stderr, /^<stdin>:10: "on" must be true or false$/m);
  const marks = readLines(lines).map(([index]) => index);
  assert.deepEqual(readLines(lines).map(([, id]) => id), ['c1', 'c1', 'c1']);
  // Once when the focus comes, once for the message that comes while it is there, and once when it comes back.
  const scriptsBefore = (index) => lines.slice(0, index).filter((line) => line.script).length;
  assert.ok(scriptsBefore(marks[0]) < scriptsBefore(marks[1]) && scriptsBefore(marks[1]) < scriptsBefore(marks[2]));
});
