// The file blocks of messages. Which buttons a state shows is in files.css.

import { requestInConversation } from './conversation.js';
import { findAll, parse } from './dom.js';
import { findMessage, idOf, isOnScreen, keepingPlace, list, onViewChanged } from './scrolling.js';

const FILE = '.filetransferMessage';

/** Ids of the animated pictures that the user has started. Their blocks are replaced as data arrives. */
const playing = new Set();
/**
 * The blocks on screen whose thumbnail has been asked for. A block that leaves the screen is asked for
 * again when it comes back: a drawing that answered the library's report may have come without the
 * picture, which memory had given up meanwhile, and nothing else would draw it again.
 */
const asked = new WeakSet();

const fileIdOf = (file) => file.getAttribute('fileid');
const messageOf = (file) => file.closest('#messages > *');
const indexOf = (file) => [...messageOf(file).querySelectorAll(FILE)].indexOf(file);
const findFile = (messageId, index) => findMessage(messageId)?.querySelectorAll(FILE)[index];
const hasPicture = (file, selector) => Boolean(file.querySelector(selector)?.getAttribute('src'));

/** The library gives a thumbnail's size before its picture, so that nothing jumps when it comes. */
export function sizeThumbnails(container) {
  for (const box of container.querySelectorAll('.thumbnailContainer')) {
    box.style.setProperty('--height', box.getAttribute('height'));
  }
}

/** Replaces a file's block, and the error line that follows it. */
export function update(messageId, index, html) {
  const old = findFile(messageId, index);
  const [file, errorLine] = parse(html);
  if (!old || !file) return;
  if (asked.has(old)) asked.add(file);
  sizeThumbnails(file);
  showGif(file);
  keepingPlace(() => {
    old.nextElementSibling.replaceWith(errorLine);
    old.replaceWith(file);
  });
}

export function showProgress(messageId, index, percent) {
  const file = findFile(messageId, index);
  if (!file) return;
  file.querySelector('.progressBar > span').style.width = `${percent}%`;
  for (const text of file.querySelectorAll('.progressText')) text.textContent = `${percent}%`;
  for (const gauge of file.querySelectorAll('[role=progressbar]')) gauge.ariaValueText = `${percent}%`;
}

export function setState(fileId, state) {
  for (const file of findAll(FILE, 'fileid', fileId)) file.setAttribute('filestate', state);
}

export function playGif(fileId) {
  playing.add(fileId);
  findAll(FILE, 'fileid', fileId).forEach(showGif);
}

export function toggleGif(file) {
  const fileId = fileIdOf(file);
  if (file.classList.contains('playing')) {
    playing.delete(fileId);
    showGif(file);
  } else {
    playing.add(fileId);
    requestInConversation('autoPlayGifFile', { fileId, messageId: idOf(messageOf(file)), fileIndex: indexOf(file) });
  }
}

function showGif(file) {
  file.classList.toggle('playing', playing.has(fileIdOf(file)) && hasPicture(file, '.previewGif'));
}

function requestMissingThumbnails() {
  const missing = [...list.querySelectorAll(`${FILE}[type=thumbnail]`)].filter((file) => {
    if (hasPicture(file, '.thumbnail')) return false;
    if (!isOnScreen(file)) {
      asked.delete(file);
      return false;
    }
    return !asked.has(file);
  });
  if (missing.length === 0) return;
  missing.forEach((file) => asked.add(file));
  const thumbnails = missing.map((file) => ({
    fileid: fileIdOf(file),
    messageid: idOf(messageOf(file)),
    fileidx: String(indexOf(file)),
  }));
  requestInConversation('triggerThumbnails', { thumbnails });
}

onViewChanged(requestMissingThumbnails);
