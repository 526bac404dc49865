// The page's face toward the library: every global that a page call or a template names.

import * as banners from './banners.js';
import { connect, decode, request } from './client.js';
import * as contacts from './contacts.js';
import * as conversation from './conversation.js';
import * as files from './files.js';
import * as handlers from './handlers.js';
import * as keyboard from './keyboard.js';
import * as messages from './messages.js';
import * as scrolling from './scrolling.js';
import * as words from './words.js';
import './tooltip.js';

// Arguments arrive as strings. These are the forms they take.
const base64 = decode;
const raw = (text) => text;
const flag = (text) => text === 'true';
const number = Number;
const json = JSON.parse;

/** A page call that reads each argument in the given form and passes them to `target`. */
function call(target, ...forms) {
  return (...texts) => target(...forms.map((form, index) => form(texts[index])));
}

/** The same, for a call that first names its conversation. Calls for another one are dropped. */
function callInConversation(target, ...forms) {
  return (id, ...texts) => {
    if (decode(id) === conversation.id) call(target, ...forms)(...texts);
  };
}

/** For a change of looks, which gives the messages other heights. */
const inPlace = (restyle) => (word) => scrolling.keepingPlace(() => restyle(word));

function loadConversation(id, isDirect, html, scrollToId, offset, highlightId, bannerId, isReadOnly) {
  const sameConversation = id === conversation.id;
  conversation.open(id, { isDirect, isReadOnly });
  scrolling.reset();
  banners.reset(bannerId, { sameConversation });
  messages.replaceAll(html);
  if (scrollToId) scrolling.scrollToMessage(scrollToId, offset);
  else scrolling.lockToBottom();
  if (highlightId) messages.highlight(highlightId);
}

function clearConversationContent() {
  scrolling.reset();
  banners.reset('');
  messages.replaceAll('');
}

Object.assign(window, {
  messageManager: {
    loadConversation: call(loadConversation, base64, flag, base64, raw, number, raw, raw, flag),
    addMessagesById: callInConversation(messages.addAfter, base64, raw),
    addMessages: callInConversation(messages.addAtTime, base64, number),
    updateMessage: callInConversation(messages.update, raw, base64),
    updateMessageId: callInConversation(messages.changeId, raw, raw),
    removeMessage: callInConversation(messages.remove, raw),
    updateFile: callInConversation(files.update, raw, number, base64),
    updateFileProgress: callInConversation(files.showProgress, raw, number, number),
    fileRefreshed: call(files.setState, raw, raw),
    updateNewMessagesButton: call(banners.showNewMessages, raw, raw),
    notifyNewMessagesArrived: call(banners.showArrival),
    updateNewReplyButton: call(banners.showNewReplies, raw, json),
    setTimeStampFormatType: call(words.setTimeFormat, raw, flag),
    updateXMPPTypingName: call(contacts.showTyping, base64),
  },
  contactManager: {
    updateInitialAvatar: call(contacts.setInitials, base64, raw, raw, raw),
    updateAvatar: call(contacts.setPhoto, base64, raw),
    removeAvatarInPhotoStyleSheet: call(contacts.setPhoto, base64),
    updatePresence: call(contacts.setPresence, base64, raw),
    updateDisplayName: call(contacts.setName, base64, base64),
    updateExternalDomain: call(contacts.setExternalDomain, base64, raw),
    updateReaderReceipts: call(contacts.showReaders, base64),
    updateExtraReaders: call(contacts.setExtraReaders, base64),
  },
  localizationManager: { initLocalizedStrings: call(words.setWords, json) },
  gifHandle: { gifPlay: call(files.playGif, raw) },
  focusMessageHandle: { focusOnBoundaryMessage: keyboard.focusOnBoundaryMessage },

  lockToBottom: call(scrolling.lockToBottom),
  scrollToMessage: call(scrolling.scrollToMessage, raw, number),
  updateLoadingCapability: call(scrolling.setCanLoad, flag, flag),
  updateFetchMoreMessageFailed: call(scrolling.showFetchFailure, flag),
  setConversationUri: call(conversation.setId, base64),
  setConversationStyle: call(inPlace(conversation.setStyle), raw),
  setConversationTheme: call(inPlace(conversation.setTheme), raw),
  updateModeratorState: call(conversation.setModerator, flag),
  clearConversationContent,
  printChats: () => print(),
  getMessagesHtml: () => request('messagesHtml', { html: scrolling.list.innerHTML }),

  palvexEventHandle: handlers,
  retryRequestMoreMessage: (event, direction) => scrolling.retry(direction === 'backward'),
});

addEventListener('error', ({ message }) => request('sendLog', { level: 'ERROR', consoleLog: message }));
connect({ onOpen: () => request('documentLoaded'), onClose: conversation.showDisconnected });
