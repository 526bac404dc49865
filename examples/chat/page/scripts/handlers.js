// What the user's clicks lead to. The exports are the handlers that the library's templates name.

import { request } from './client.js';
import { requestInConversation } from './conversation.js';
import { setState, toggleGif } from './files.js';
import { currentId } from './messages.js';
import { idOf, list } from './scrolling.js';

const COPIED_TIME = 1500; // milliseconds for which a copied link is confirmed
const FILE_REQUESTS = {
  accept: 'downloadFile',
  download: 'downloadFile',
  browse: 'browseFile',
  cancel: 'cancelFile',
  decline: 'declineFile',
};

const messageIdAt = (event) => idOf(event.target.closest('#messages > *'));
const contactAt = (event) => event.currentTarget.getAttribute('contactid');
const messageAction = (name) => (event, id) => requestInConversation(name, { messageId: currentId(id) });

export const quoteMessage = messageAction('quoteMessage');
export const toggleMessageFlag = messageAction('toggleMessageFlag');
export const deleteMessage = messageAction('deleteMessage');
export const resendMessage = messageAction('resendMessage');

export function handleAvatarClickEvent(event) {
  event.stopPropagation(); // a contact card holds an avatar, and both call this
  request('showContactProfile', { contactUri: contactAt(event) });
}

export function handleAvatarMouseEvent(event) {
  if (event.type === 'mouseleave') {
    request('dismissContactDetail');
    return;
  }
  const box = event.currentTarget.getBoundingClientRect();
  const [top, left, width, height] = [box.top, box.left, box.width, box.height].map(Math.round);
  request('showContactDetail', { uri: contactAt(event), top, left, width, height });
}

export const handleMentionMouseEvent = handleAvatarMouseEvent;

export function handleMentionClickEvent(event) {
  request('startOneToOneConversation', { contactUri: contactAt(event) });
}

export function fileClicked(event, fileId) {
  request('previewFile', { fileId, messageId: messageIdAt(event) });
}

export function fileAction(event, fileId, action) {
  event.stopPropagation(); // the button lies inside the block, whose click opens the file
  if (action === 'gif') toggleGif(event.target.closest('.filetransferMessage'));
  else request(FILE_REQUESTS[action], { fileId, messageId: messageIdAt(event) });
}

export function onShareFileClicked(event, fileId, actionType) {
  event.stopPropagation();
  request('ecmFileAction', { fileId, messageId: messageIdAt(event), actionType });
  if (actionType === 'refresh') {
    setState(fileId, 'reloading');
  } else {
    const { classList } = event.target.closest('.filetransferMessage');
    classList.add('copied');
    setTimeout(() => classList.remove('copied'), COPIED_TIME);
  }
}

export function handleInvitation(event, linkType, service, invitationId) {
  request('linkClicked', { linkUrl: `${service}:${invitationId}`, linkType });
}

/** Links are the client's to open: the page never leaves the conversation. */
export function clickEventHandler(event) {
  const link = event.target.closest('a');
  if (!link || event.defaultPrevented) return;
  event.preventDefault();
  request('linkClicked', { linkUrl: link.getAttribute('href') ?? '', linkType: link.dataset.type ?? 'url' });
}

list.addEventListener('click', clickEventHandler);
list.addEventListener('contextmenu', (event) => {
  if (event.pointerType !== 'touch' || event.target === list) return;
  request('messageLongPressed', { messageId: messageIdAt(event) });
});
