// Which conversation the page shows, and how it looks.

import { request } from './client.js';

const page = document.documentElement;

export let id = '';

export function open(newId, { isDirect, isReadOnly }) {
  setId(newId);
  page.toggleAttribute('data-direct', isDirect);
  document.getElementById('readOnly').hidden = !isReadOnly;
}

export function setId(newId) {
  id = newId;
  document.title = document.getElementById('title').textContent = id;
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
