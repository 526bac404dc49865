// Which conversation the page shows, and how it looks.

import { request } from './client.js';

const page = document.documentElement;

export let id = '';
/** Between two people: the name of the other one, once the page shows a message of theirs. */
let partnerName = '';

export function open(newId, { isDirect, isReadOnly }) {
  page.toggleAttribute('data-direct', isDirect);
  partnerName = '';
  setId(newId);
  document.getElementById('readOnly').hidden = !isReadOnly;
}

export function setId(newId) {
  id = newId;
  showTitle();
}

/** The header names a space or a group by its id, and a chat between two people by the other one. */
export function setPartnerName(name) {
  partnerName = name;
  showTitle();
}

function showTitle() {
  const isDirect = page.hasAttribute('data-direct');
  document.title = document.getElementById('title').textContent = (isDirect && partnerName) || id;
}

/** Sends a request about this conversation. */
export function requestInConversation(name, params = {}) {
  request(name, { conversationId: id, ...params });
}

export function setTheme(theme) {
  page.dataset.theme = theme;
}

export function setStyle(style) {
  page.dataset.style = style;
}

export function setModerator(isModerator) {
  document.getElementById('moderator').hidden = !isModerator;
}

export function showDisconnected() {
  document.getElementById('disconnected').hidden = false;
}
