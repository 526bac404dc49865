// The page's own words, which the client localizes, and its dates and times.

const DAY = 24 * 60 * 60 * 1000;
const WEEKDAYS = ['sunday', 'monday', 'tuesday', 'wednesday', 'thursday', 'friday', 'saturday'];

export let words = {};
let clock = new Intl.DateTimeFormat(undefined, { timeStyle: 'short' });
let calendar = new Intl.DateTimeFormat(undefined, { dateStyle: 'long' });
const listeners = [];

/** Calls `listener` whenever texts that were made here are out of date. */
export function onWordsChanged(listener) {
  listeners.push(listener);
}

export function setWords(newWords) {
  words = newWords;
  for (const element of document.querySelectorAll('[data-word]')) {
    element.textContent = words[element.dataset.word];
  }
  listeners.forEach((listener) => listener());
}

/** What the two arguments mean is between client and page. Here: a locale such as "en-GB", and the kind of clock. */
export function setTimeFormat(locale, has24Hours) {
  clock = new Intl.DateTimeFormat(locale || undefined, { timeStyle: 'short', hourCycle: has24Hours ? 'h23' : 'h12' });
  calendar = new Intl.DateTimeFormat(locale || undefined, { dateStyle: 'long' });
  listeners.forEach((listener) => listener());
}

/** A sender may claim any time, also one that no calendar has. */
const isDate = (time) => !Number.isNaN(new Date(time).getTime());
const startOfDay = (time) => new Date(time).setHours(0, 0, 0, 0);

export function formatTime(time) {
  return isDate(time) ? clock.format(time) : '';
}

export function formatDay(time) {
  if (!isDate(time)) return '';
  const daysAgo = Math.round((startOfDay(Date.now()) - startOfDay(time)) / DAY);
  const word = ['today', 'yesterday'][daysAgo] ?? (daysAgo > 0 && daysAgo < 7 && WEEKDAYS[new Date(time).getDay()]);
  return words[word] || calendar.format(time);
}
