// People on the page: their names, avatars and presence, who has read and who is typing.
// A name is whatever its owner likes, so it is only ever set as text.

import { request } from './client.js';
import { setPartnerName } from './conversation.js';
import { findAll, parse, parseNodes } from './dom.js';
import { isOnScreen, list, onViewChanged } from './scrolling.js';

const readers = document.getElementById('readers');

/** The library sends each photo once, and leaves it out of the avatars that it renders. */
const photos = new Map();
/** Its readers row gives initials no colour of their own, so they take the one last sent for the contact. */
const initialColours = new Map();
let subscribed = '';

const uriOf = (element) => element.getAttribute('contactid');
const ofContact = (uri, selector) => findAll(selector, 'contactid', uri);

export function setName(uri, name) {
  // The user's own messages are headed "You", and a mention keeps the text that its sender wrote.
  for (const actor of ofContact(uri, '.incoming > .actor')) actor.firstElementChild.textContent = name;
  for (const contact of ofContact(uri, 'contact[contacttype=USER]')) contact.textContent = name;
  for (const avatar of ofContact(uri, '.avatarContainer')) avatar.setAttribute('aria-label', name);
  for (const reader of ofContact(uri, '.reader')) reader.setAttribute('tooltip', name);
  namePartner();
}

/** Between two people, whoever the other messages come from is the other one. */
export function namePartner() {
  const actor = [...list.querySelectorAll('.actorTimeContainer.incoming > .actor')].at(-1);
  setPartnerName(actor?.firstElementChild.textContent ?? '');
}

export function setExternalDomain(uri, domain) {
  for (const actor of ofContact(uri, '.actor')) {
    actor.querySelector('.externalDomain').textContent = domain && `(@${domain})`;
  }
}

export function setInitials(uri, initials, color, background) {
  initialColours.set(uri, { color, background });
  for (const avatar of ofContact(uri, '.avatarContainer')) {
    const disc = avatar.querySelector('.initialAvatar');
    disc.setAttribute('value', initials);
    Object.assign(disc.style, { color, background });
  }
}

export function setPresence(uri, presence) {
  for (const avatar of ofContact(uri, '.avatarContainer')) avatar.setAttribute('contactpresence', presence);
}

/** Without `dataUri` the contact goes back to their initials. */
export function setPhoto(uri, dataUri) {
  photos.set(uri, dataUri);
  ofContact(uri, 'img.avatar').forEach(showPhoto);
}

export function showPhotos(container) {
  container.querySelectorAll('img.avatar').forEach(showPhoto);
}

function showPhoto(image) {
  const photo = photos.get(uriOf(image));
  if (photo) image.src = photo;
  else image.removeAttribute('src');
}

export function showReaders(html) {
  readers.replaceChildren(...parse(html));
  for (const avatar of readers.querySelectorAll('.avatarContainer')) {
    Object.assign(avatar.querySelector('.initialAvatar').style, initialColours.get(uriOf(avatar)));
  }
  showPhotos(readers);
  subscribeVisibleContacts();
}

/**
 * The library sends the tooltip as HTML: each name escaped for markup, and "<br>" behind it. The attribute
 * holds it as the readers' template writes it there, where the browser has already turned the markup back
 * into the names' text.
 */
export function setExtraReaders(html) {
  const names = [...parseNodes(html)].map((node) => (node.nodeName === 'BR' ? '<br>' : node.textContent)).join('');
  readers.querySelector('.extraReadersContainer')?.setAttribute('tooltip', names);
}

export function showTyping(name) {
  document.getElementById('typing').textContent = name && `${name} is typing`;
}

/** The library follows the presence of only those contacts that are in sight. */
function subscribeVisibleContacts() {
  const avatars = [
    ...[...list.querySelectorAll('.avatarContainer')].filter(isOnScreen),
    ...readers.querySelectorAll('.avatarContainer'),
  ];
  const contactUris = [...new Set(avatars.map(uriOf))].sort();
  if (JSON.stringify(contactUris) === subscribed) return;
  subscribed = JSON.stringify(contactUris);
  request('subscribeVisibleContacts', { contactUris });
}

onViewChanged(subscribeVisibleContacts);
readers.addEventListener('click', ({ target }) => {
  if (target.matches('.extraReadersContainer')) request('showReaderReceipts');
});
