// The window onto the list of messages: where it stands, and loading more at its two edges.

import { requestInConversation } from './conversation.js';
import { findAll } from './dom.js';

const PAGING_DISTANCE = 200; // pixels from an edge at which more messages are asked for
const BOTTOM_TOLERANCE = 4; // pixels
const SETTLING_TIME = 60; // milliseconds

export const list = document.getElementById('messages');
const viewport = document.getElementById('viewport');

const older = { failure: document.getElementById('olderFailed'), distance: () => viewport.scrollTop };
const newer = {
  failure: document.getElementById('newerFailed'),
  distance: () => viewport.scrollHeight - viewport.clientHeight - viewport.scrollTop,
};
const edgeOf = (isOlder) => (isOlder ? older : newer);

const listeners = [];
let settlingTimer;
let reportedPlace;

export const idOf = (message) => message.getAttribute('messageid');
export const findMessage = (id) => findAll('#messages > *', 'messageid', id)[0];

/** True while the page shows the end of the conversation and follows what arrives. */
export function isAtBottom() {
  return !newer.canLoad && newer.distance() <= BOTTOM_TOLERANCE;
}

export function isOnScreen(element) {
  const box = element.getBoundingClientRect();
  const screen = viewport.getBoundingClientRect();
  return box.height > 0 && box.bottom > screen.top && box.top < screen.bottom;
}

/** Calls `listener` shortly after the page has scrolled or its content has changed. */
export function onViewChanged(listener) {
  listeners.push(listener);
}

export function viewChanged() {
  settlingTimer ??= setTimeout(() => {
    settlingTimer = undefined;
    listeners.forEach((listener) => listener());
  }, SETTLING_TIME);
}

/** Changes the list without moving what the user is reading. */
export function keepingPlace(change) {
  const wasAtBottom = isAtBottom();
  // Lower edges, because a message loses its heading when an earlier one of its sender is put above it.
  const bottomOf = (message) => message.getBoundingClientRect().bottom;
  const anchors = [...list.children].filter(isOnScreen).map((message) => ({ message, bottom: bottomOf(message) }));

  change();

  const anchor = anchors.find(({ message }) => message.isConnected);
  if (wasAtBottom) lockToBottom();
  else if (anchor) viewport.scrollTop += bottomOf(anchor.message) - anchor.bottom;
  viewChanged();
}

export function lockToBottom() {
  viewport.scrollTop = viewport.scrollHeight;
  viewChanged();
}

/** A message's offset is the distance in pixels from the top of the window down to the message. */
function offsetOf(message) {
  return Math.round(message.getBoundingClientRect().top - viewport.getBoundingClientRect().top);
}

export function scrollToMessage(id, offset) {
  const message = findMessage(id);
  if (message) viewport.scrollTop += offsetOf(message) - offset;
  viewChanged();
}

/** Forgets what is known of both edges, for a list that is about to be replaced. */
export function reset() {
  for (const edge of [older, newer]) {
    edge.canLoad = false;
    edge.askedAt = undefined;
    edge.failure.hidden = true;
  }
  reportedPlace = undefined;
}

export function setCanLoad(isOlder, canLoad) {
  edgeOf(isOlder).canLoad = canLoad;
  viewChanged();
}

export function showFetchFailure(isOlder) {
  keepingPlace(() => (edgeOf(isOlder).failure.hidden = false));
}

export function retry(isOlder) {
  const edge = edgeOf(isOlder);
  edge.askedAt = undefined;
  keepingPlace(() => (edge.failure.hidden = true));
}

/** Asks once for what lies beyond the outermost message. The answer may be slow, or never come. */
function loadMoreIfNear(isOlder) {
  const edge = edgeOf(isOlder);
  const outermost = isOlder ? list.firstElementChild : list.lastElementChild;
  if (!edge.canLoad || edge.distance() > PAGING_DISTANCE || edge.askedAt === outermost) return;
  edge.askedAt = outermost;
  requestInConversation('requestMoreMessages', { wantsOlder: isOlder });
}

/** The viewer reloads to this place, and marks the conversation read only at the bottom. */
function reportPlace() {
  if (!list.firstElementChild) return;
  const top = isAtBottom() ? undefined : [...list.children].find(isOnScreen);
  const place = top ? { messageId: idOf(top), offset: offsetOf(top) } : { messageId: '', offset: 0 };
  if (place.messageId === reportedPlace?.messageId && place.offset === reportedPlace.offset) return;
  reportedPlace = place;
  requestInConversation('recordConversationState', place);
}

onViewChanged(() => {
  reportPlace();
  loadMoreIfNear(true);
  loadMoreIfNear(false);
});
viewport.addEventListener('scroll', viewChanged);
addEventListener('resize', () => (reportedPlace?.messageId === '' ? lockToBottom() : viewChanged()));
