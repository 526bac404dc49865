// The buttons that lead to unread messages, to unread replies and to the end of the conversation.

import { requestInConversation } from './conversation.js';
import { findMessage, isAtBottom, isOnScreen, keepingPlace, list, onViewChanged, viewChanged } from './scrolling.js';
import { words } from './words.js';

/** Pixels kept free above a message that a button leads to. */
const HEADROOM = 96;

const newMessages = document.getElementById('newMessages');
const newReplies = document.getElementById('newReplies');
const toBottom = document.getElementById('toBottom');

let firstUnreadId = ''; // the line is drawn above this message
let newMessagesTarget = ''; // empty for the end of the conversation
let unreadThreads = [];

/**
 * Starts over for a list that is about to be replaced, in which the line belongs above `bannerId`. The
 * library sends the replies button again only when it changes, so it stays for a load of the same
 * conversation and goes with another one.
 */
export function reset(bannerId, { sameConversation = false } = {}) {
  firstUnreadId = bannerId;
  newMessages.hidden = true;
  if (sameConversation) return;
  unreadThreads = [];
  newReplies.dataset.count = 0;
  newReplies.hidden = true;
}

export function showNewMessages(position, bannerId) {
  newMessagesTarget = bannerId;
  place(newMessages, position);
  if (bannerId) firstUnreadId = bannerId;
  keepingPlace(drawNewMessagesLine);
}

export function showArrival() {
  showNewMessages('bottom', '');
}

export function showNewReplies(position, threads) {
  unreadThreads = threads.filter((thread) => !thread.isRead);
  newReplies.dataset.count = unreadThreads.length;
  place(newReplies, position);
  viewChanged();
}

export function drawNewMessagesLine() {
  list.querySelector('[data-unread]')?.removeAttribute('data-unread');
  findMessage(firstUnreadId)?.setAttribute('data-unread', words.newMessages ?? '');
}

function place(button, position) {
  button.hidden = position === 'none';
  button.dataset.position = position;
}

function isSeen(id) {
  const message = findMessage(id);
  return message !== undefined && isOnScreen(message);
}

function goTo(messageId) {
  if (messageId) requestInConversation('scrollToMessage', { messageId, offset: HEADROOM });
  else requestInConversation('scrollToBottom');
}

function markSeenRepliesAsRead() {
  const replyMessageIds = unreadThreads.map((thread) => thread.firstReplyID).filter(isSeen);
  if (replyMessageIds.length === 0) return;
  unreadThreads = unreadThreads.filter((thread) => !replyMessageIds.includes(thread.firstReplyID));
  requestInConversation('markRepliesAsRead', { replyMessageIds });
}

/** The library places a button by where its message lay when it sent it; once the user scrolls, the page knows better. */
function pointAt(button, messageId) {
  const message = messageId ? findMessage(messageId) : undefined;
  if (button.hidden || !message || isOnScreen(message)) return;
  const { top } = document.getElementById('viewport').getBoundingClientRect();
  button.dataset.position = message.getBoundingClientRect().bottom <= top ? 'top' : 'bottom';
}

onViewChanged(() => {
  pointAt(newMessages, newMessagesTarget);
  pointAt(newReplies, unreadThreads[0]?.firstReplyID);
  if (newMessagesTarget ? isSeen(newMessagesTarget) : isAtBottom()) newMessages.hidden = true;
  toBottom.hidden = isAtBottom();
  markSeenRepliesAsRead();
});
newMessages.addEventListener('click', () => goTo(newMessagesTarget));
newReplies.addEventListener('click', () => goTo(unreadThreads[0]?.firstReplyID));
toBottom.addEventListener('click', () => goTo(''));
