// Moving between messages with the arrow keys, and pressing the library's buttons, which are spans.

import { list } from './scrolling.js';

const STEPS = { ArrowUp: -1, ArrowDown: 1 };

const focusableMessages = () => [...list.children].filter((message) => message.tabIndex >= 0);

/** Focus that comes in backward, as with Shift+Tab, lands on the last message; otherwise on the first. */
export function focusOnBoundaryMessage(backward) {
  focusableMessages().at(backward ? -1 : 0)?.focus();
}

list.addEventListener('keydown', (event) => {
  const { key, target } = event;
  if (key in STEPS) {
    event.preventDefault();
    const messages = focusableMessages();
    messages[messages.findIndex((message) => message.contains(target)) + STEPS[key]]?.focus();
  } else if ((key === 'Enter' || key === ' ') && target.matches('[role=button]')) {
    event.preventDefault();
    (target.querySelector('.actionIcon') ?? target).click();
  }
});
