// What both test files need: the example's executable, and the events of a conversation file.

import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';

export const executable = process.env.HALVANE_CHAT;
assert.ok(executable, 'HALVANE_CHAT must name the example client');

export const samplePath = (name) => fileURLToPath(new URL(`../../examples/chat/samples/${name}`, import.meta.url));

export const conversation = (members) => ({
  event: 'conversation',
  id: 'c1',
  self: 'me@example.com',
  cloud: true,
  ...members,
});

export const message = (id, members) => ({ event: 'message', id, from: 'a@example.com', text: 'hello', ...members });

/** The ids "m<first>" to "m<last>". */
export const ids = (first, last) => Array.from({ length: last - first + 1 }, (_, index) => `m${first + index}`);

/** Events as the lines of a file. A string stands for itself. */
export function toLines(events) {
  return events.map((event) => `${typeof event === 'string' ? event : JSON.stringify(event)}\n`).join('');
}
