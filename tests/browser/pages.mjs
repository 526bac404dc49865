// The example client serving its page, and Chromium showing it.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { on, once } from 'node:events';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { test } from 'node:test';

import { chromium } from 'playwright-core';

import { executable, samplePath, toLines } from './support.mjs';

export const TIME_LIMIT = 120_000;

export function findChromium() {
  const found = process.env.PATH.split(path.delimiter).map((folder) => path.join(folder, 'chromium')).find(existsSync);
  assert.ok(found, 'chromium is not on the PATH');
  return found;
}

/** The example client, serving. */
export class Client {
  static async start(file) {
    const client = new Client();
    client.process = spawn(executable, [file], { stdio: ['pipe', 'pipe', 'inherit'] });
    client.exit = once(client.process, 'exit');
    client.lines = on(createInterface({ input: client.process.stdout }), 'line');
    client.address = await client.nextLine();
    return client;
  }

  async nextLine() {
    const next = await Promise.race([this.lines.next(), this.exit]);
    assert.ok(next.value, 'the client has ended');
    return next.value[0];
  }

  /** The arguments of the next callback of that name. */
  async nextCallback(name) {
    for (;;) {
      const { callback, args } = JSON.parse(await this.nextLine());
      if (callback === name) return args;
    }
  }

  /** The transcript that the client prints next. */
  async nextTranscript() {
    for (;;) {
      const { transcript } = JSON.parse(await this.nextLine());
      if (transcript !== undefined) return transcript;
    }
  }

  send(...events) {
    this.process.stdin.write(toLines(events));
  }

  /** Sends events and waits until they have been played. */
  async play(...events) {
    this.send(...events, { event: 'request', text: '{"name":"webviewChanged","params":{}}' });
    await this.nextCallback('onWebviewChanged');
  }

  async stop() {
    this.process.kill('SIGINT');
    const [status] = await this.exit;
    return status;
  }
}

/** A test on a page that shows a sample or some events. Any error on the page fails it. */
export function pageTest(name, { sample, events, bypassCSP }, body) {
  test(name, { timeout: TIME_LIMIT }, async (context) => {
    const client = await Client.start(sample ? samplePath(sample) : '-');
    context.after(() => client.stop());
    const browser = await chromium.launch({ executablePath: findChromium() });
    context.after(() => browser.close());

    const page = await browser.newPage({ viewport: { width: 900, height: 500 }, locale: 'en-US', bypassCSP });
    const errors = [];
    const fetched = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('response', (response) => response.ok() || errors.push(`${response.status()} ${response.url()}`));
    page.on('request', (request) => fetched.push(request.url()));

    if (events) await client.play(...events);
    await page.goto(client.address);
    await page.locator('.messageContainer').last().waitFor();
    await body({ page, client, fetched });

    assert.deepEqual(errors, []);
    assert.equal(await client.stop(), 0);
  });
}

export const shownIds = (page) => page.$$eval('#messages > *', (all) => all.map((each) => each.getAttribute('messageid')));
export const messageOf = (page, id) => page.locator(`#messages > [messageid="${id}"]`);
export const fileOf = (page, id) => page.locator(`[fileid="${id}"]`);
