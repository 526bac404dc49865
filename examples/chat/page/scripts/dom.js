/** The nodes of a piece of HTML that the library made, text included. They are inert until inserted. */
export function parseNodes(html) {
  const template = document.createElement('template');
  template.innerHTML = html;
  return template.content.childNodes;
}

/** The elements of such a piece. */
export function parse(html) {
  return [...parseNodes(html)].filter((node) => node.nodeType === Node.ELEMENT_NODE);
}

/** The elements that match `selector` and have that attribute value. Ids are any text, so none goes into a selector. */
export function findAll(selector, attribute, value) {
  return [...document.querySelectorAll(selector)].filter((element) => element.getAttribute(attribute) === value);
}
