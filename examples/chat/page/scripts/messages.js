// The list of messages: adding, replacing and removing what the library has rendered.

import { drawNewMessagesLine } from './banners.js';
import { namePartner, showPhotos } from './contacts.js';
import { parse } from './dom.js';
import { sizeThumbnails } from './files.js';
import { findMessage, idOf, keepingPlace, list } from './scrolling.js';
import { formatDay, formatTime, onWordsChanged } from './words.js';

/** Messages of one sender that follow each other this closely share a heading. */
const GROUPING_TIME = 5 * 60 * 1000;

/** The library's handlers have the message id written into them, and it may change later. */
const changedIds = new Map();

const timeOf = (message) => Number(message.querySelector('[timestamp]')?.getAttribute('timestamp'));
const senderOf = (message) => message.querySelector('.actor')?.getAttribute('contactid');
const isReply = (message) => message.classList.contains('replymessage');

export function replaceAll(html) {
  changedIds.clear();
  list.replaceChildren(...build(html));
  arrange();
}

/** Puts messages behind the one with that id, or before all others when the id is empty. */
export function addAfter(html, previousId) {
  change(() => {
    const previous = previousId === '' ? undefined : findMessage(previousId) ?? list.lastElementChild;
    insert(html, previous);
  });
}

/** Puts messages behind the last one that is not later than `time`. */
export function addAtTime(html, time) {
  change(() => insert(html, [...list.children].findLast((message) => timeOf(message) <= time)));
}

export function update(id, html) {
  change(() => findMessage(id)?.replaceWith(...build(html)));
}

/** Only that message: when a thread goes, the library names each of its replies that goes with it. */
export function remove(id) {
  const message = findMessage(id);
  if (message) change(() => message.remove());
}

export function changeId(oldId, newId) {
  const message = findMessage(oldId);
  if (!message) return;
  for (const element of [message, ...message.querySelectorAll('[messageid]')]) {
    element.setAttribute('messageid', newId);
  }
  changedIds.set(oldId, message);
}

/** The present id of the message that was rendered as `id`. */
export function currentId(id) {
  return changedIds.has(id) ? idOf(changedIds.get(id)) : id;
}

export function highlight(id) {
  findMessage(id)?.classList.add('highlighted');
}

function change(edit) {
  keepingPlace(() => {
    edit();
    arrange();
  });
}

function insert(html, previous) {
  if (previous) previous.after(...build(html));
  else list.prepend(...build(html));
}

function build(html) {
  const messages = parse(html).filter((element) => element.hasAttribute('messageid'));
  for (const message of messages) {
    showTimes(message);
    showPhotos(message);
    sizeThumbnails(message);
  }
  return messages;
}

/** The library writes times as milliseconds and leaves their form to the page. */
function showTimes(message) {
  for (const label of message.querySelectorAll('.time, .editedMessage')) {
    const isEdit = label.classList.contains('editedMessage');
    const time = Number((label.dataset.time ??= isEdit ? label.getAttribute('tooltip') : label.textContent));
    label.setAttribute('tooltip', `${formatDay(time)}, ${formatTime(time)}`);
    if (!isEdit) label.textContent = formatTime(time);
  }
}

/** Marks what depends on a message's neighbours: where a day starts and where a sender goes on. */
function arrange() {
  let previous;
  let previousDay;
  for (const message of list.children) {
    if (message.style.display === 'none') continue;

    // A reply stands with its thread, whichever day it was written on.
    const day = isReply(message) ? previousDay : formatDay(timeOf(message));
    if (day === previousDay) delete message.dataset.day;
    else message.dataset.day = day;

    message.classList.toggle('continued', day === previousDay && continues(message, previous));
    previous = message;
    previousDay = day;
  }
  drawNewMessagesLine();
  namePartner();
}

function continues(message, previous) {
  return (
    previous !== undefined &&
    senderOf(message) === senderOf(previous) &&
    isReply(message) === isReply(previous) &&
    timeOf(message) - timeOf(previous) < GROUPING_TIME &&
    !message.querySelector('.editedMessage')
  );
}

onWordsChanged(() => change(() => [...list.children].forEach(showTimes)));
