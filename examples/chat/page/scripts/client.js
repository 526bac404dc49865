// The line to the client, in place of an embedded browser's: scripts come in, requests go out.

let connected = false;
let lastRequest = Promise.resolve();

/** Runs the scripts that the client sends until it ends, or until another page takes over. */
export function connect({ onOpen, onClose }) {
  const calls = new EventSource('calls');
  calls.onopen = () => {
    connected = true;
    onOpen();
  };
  calls.onmessage = ({ data }) => window.eval(JSON.parse(data));
  calls.onerror = () => {
    // Left open it would reconnect, and two pages would take the viewer from each other forever.
    calls.close();
    connected = false;
    onClose();
  };
}

/** Sends a page request. Each waits for the one before, so that they arrive in order. */
export function request(name, params = {}) {
  if (!connected) return;
  const body = JSON.stringify({ name, params });
  lastRequest = lastRequest.then(() => fetch('request', { method: 'POST', body })).catch(console.warn);
}

/** The text that a Base64 argument stands for. */
export function decode(base64) {
  const bytes = Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
  return new TextDecoder('utf-8', { ignoreBOM: true }).decode(bytes);
}
