/** The elements of a piece of HTML that the library made. */
export function parse(html) {
  const template = document.createElement('template');
  template.innerHTML = html;
  return [...template.content.children];
}

/** The elements that match `selector` and have that attribute value. Ids are any text, so none goes into a selector. */
export function findAll(selector, attribute, value) {
  return [...document.querySelectorAll(selector)].filter((element) => element.getAttribute(attribute) === value);
}
