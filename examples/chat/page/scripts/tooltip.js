// Shows the `tooltip` attribute of the element under the pointer.

const GAP = 6; // pixels

const tooltip = document.getElementById('tooltip');

/** The readers' badge lists names with "<br>" between them, and counts those that did not fit. */
function textOf(element) {
  const text = element.getAttribute('tooltip');
  if (!element.hasAttribute('extranum')) return text;
  return text.replaceAll('<br>', '\n') + element.getAttribute('extranum');
}

function show(element) {
  tooltip.textContent = element ? textOf(element).trim() : '';
  tooltip.hidden = tooltip.textContent === '';
  if (tooltip.hidden) return;

  const { top, bottom, left, width } = element.getBoundingClientRect();
  const centred = left + (width - tooltip.offsetWidth) / 2;
  const above = top - tooltip.offsetHeight - GAP;
  const x = Math.max(GAP, Math.min(centred, innerWidth - tooltip.offsetWidth - GAP));
  const y = above >= GAP ? above : bottom + GAP;
  tooltip.style.translate = `${Math.round(x)}px ${Math.round(y)}px`;
}

addEventListener('pointerover', ({ target }) => show(target.closest('[tooltip]')));
addEventListener('pointerdown', () => show(null));
addEventListener('scroll', () => show(null), { capture: true });
