// Debian's chromium driven over the DevTools protocol: just what the browser
// tests need of a browser, with nothing from beyond Debian's packages. The
// protocol goes over a WebSocket (Debian's node-ws, found through
// NODE_PATH=/usr/share/nodejs); pages are attached to in the flat session
// mode, so that one connection carries every page's commands and events.
//
// A page offers: goto, evaluate, evaluateOnNewDocument, waitForFunction,
// click (a selector, optionally the element with a given text), screenshot
// of an element, keyboard.down/up/press, metrics, close, and the events
// 'pageerror' and 'console' (errors only).

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(import.meta.url);
const WebSocket = require('ws');

export class TimeoutError extends Error {}

// The keys the tests press, as a US keyboard gives them to the page.
const namedKeys = {
  Escape: { code: 'Escape', keyCode: 27 },
  Enter: { code: 'Enter', keyCode: 13, text: '\r' },
  Space: { key: ' ', code: 'Space', keyCode: 32, text: ' ' },
  PageUp: { code: 'PageUp', keyCode: 33 },
  PageDown: { code: 'PageDown', keyCode: 34 },
  End: { code: 'End', keyCode: 35 },
  Home: { code: 'Home', keyCode: 36 },
  ArrowLeft: { code: 'ArrowLeft', keyCode: 37 },
  ArrowUp: { code: 'ArrowUp', keyCode: 38 },
  ArrowRight: { code: 'ArrowRight', keyCode: 39 },
  ArrowDown: { code: 'ArrowDown', keyCode: 40 },
  F1: { code: 'F1', keyCode: 112 },
};

function keyDefinition(name) {
  if (/^[a-z]$/.test(name)) {
    return { key: name, code: `Key${name.toUpperCase()}`, keyCode: name.toUpperCase().charCodeAt(0), text: name };
  }
  const named = namedKeys[name];
  if (!named) throw new Error(`no key "${name}" in the tests' keyboard`);
  return { key: name, ...named };
}

// One DevTools connection: commands by id, events to listeners.
class Connection {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = new Set();
    socket.on('message', (data) => this.receive(JSON.parse(data.toString())));
    socket.on('close', () => {
      for (const { reject } of this.waiting.values()) reject(new Error('the browser went away'));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      if (!call) return;
      this.waiting.delete(message.id);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId;
    this.nextId += 1;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.socket.send(JSON.stringify({ id, method, params, sessionId }));
    });
  }
}

// The value of an evaluation, or its exception as an Error.
function valueOf(result, what) {
  if (result.exceptionDetails) {
    const details = result.exceptionDetails;
    const text = details.exception ? details.exception.description || details.exception.value : details.text;
    throw new Error(`${what}: ${text}`);
  }
  return result.result.value;
}

function callText(fn, args) {
  return `(${fn.toString()})(...${JSON.stringify(args)})`;
}

export class Page {
  constructor(connection, targetId, sessionId) {
    this.connection = connection;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.handlers = { pageerror: [], console: [] };
    this.performanceOn = false;
    this.keyboard = {
      down: (name) => this.key('down', name),
      up: (name) => this.key('up', name),
      press: async (name) => {
        await this.key('down', name);
        await this.key('up', name);
      },
    };
    this.onEvent = (message) => {
      if (message.sessionId !== this.sessionId) return;
      const { method, params } = message;
      if (method === 'Runtime.exceptionThrown') {
        const details = params.exceptionDetails;
        const text = details.exception ? details.exception.description || String(details.exception.value) : details.text;
        for (const handler of this.handlers.pageerror) handler({ message: text });
      } else if (method === 'Runtime.consoleAPICalled' && params.type === 'error') {
        const text = params.args.map((arg) => (arg.value !== undefined ? String(arg.value) : arg.description)).join(' ');
        for (const handler of this.handlers.console) handler({ type: () => 'error', text: () => text });
      } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
        const { text } = params.entry;
        for (const handler of this.handlers.console) handler({ type: () => 'error', text: () => text });
      }
    };
    connection.listeners.add(this.onEvent);
  }

  send(method, params = {}) {
    return this.connection.send(method, params, this.sessionId);
  }

  on(event, handler) {
    this.handlers[event].push(handler);
  }

  // Resolves when the page's session sends `method` (and `accept` takes it).
  nextEvent(method, accept = () => true) {
    return new Promise((resolve) => {
      const listener = (message) => {
        if (message.sessionId !== this.sessionId || message.method !== method || !accept(message.params)) return;
        this.connection.listeners.delete(listener);
        resolve(message.params);
      };
      this.connection.listeners.add(listener);
    });
  }

  async goto(url) {
    const loaded = this.nextEvent('Page.loadEventFired');
    const navigation = await this.send('Page.navigate', { url });
    if (navigation.errorText) throw new Error(`${url}: ${navigation.errorText}`);
    await loaded;
  }

  async setContent(html) {
    await this.evaluate((text) => {
      document.open();
      document.write(text);
      document.close();
    }, html);
  }

  async evaluate(fn, ...args) {
    const result = await this.send('Runtime.evaluate', {
      expression: callText(fn, args),
      awaitPromise: true,
      returnByValue: true,
      userGesture: false,
    });
    return valueOf(result, 'evaluate');
  }

  async evaluateOnNewDocument(fn, ...args) {
    await this.send('Page.addScriptToEvaluateOnNewDocument', { source: callText(fn, args) });
  }

  // Waits until `predicate(argument)` is true in the page, testing it at
  // every animation frame. A page that navigates meanwhile is tested anew.
  async waitForFunction(predicate, { timeout = 30000 } = {}, argument = undefined) {
    const deadline = Date.now() + timeout;
    const waiter = (source, arg, milliseconds) => new Promise((resolve) => {
      // eslint-disable-next-line no-eval
      const test = (0, eval)(`(${source})`);
      const end = performance.now() + milliseconds;
      const check = () => {
        let met = false;
        try {
          met = Boolean(test(arg));
        } catch (error) {
          met = false;
        }
        if (met) resolve(true);
        else if (performance.now() > end) resolve(false);
        else requestAnimationFrame(check);
      };
      check();
    });
    for (;;) {
      const left = deadline - Date.now();
      if (left <= 0) throw new TimeoutError(`waiting failed: ${timeout} ms passed`);
      try {
        if (await this.evaluate(waiter, predicate.toString(), argument, left)) return;
      } catch (error) {
        // The page went on to another document while it was tested.
        if (!/context|Cannot find|destroyed|navigat/i.test(error.message)) throw error;
        await new Promise((resolve) => { setTimeout(resolve, 20); });
      }
    }
  }

  // The middle of the element `selector` (the one whose text is `text`, if
  // given) in the page's coordinates, scrolled into view; null if none.
  async locate(selector, text = null) {
    return this.evaluate((wanted, label) => {
      const element = [...document.querySelectorAll(wanted)]
        .find((candidate) => label === null || candidate.textContent === label);
      if (!element) return null;
      element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const box = element.getBoundingClientRect();
      return { x: box.left, y: box.top, width: box.width, height: box.height };
    }, selector, text);
  }

  // A left click in the middle of the element, as a mouse gives it.
  async click(selector, text = null) {
    const box = await this.locate(selector, text);
    if (box === null) throw new Error(`nothing to click at ${selector}${text === null ? '' : ` "${text}"`}`);
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
  }

  // A PNG of what the screen shows of the element.
  async screenshot(selector) {
    const box = await this.locate(selector);
    if (box === null) throw new Error(`nothing to take a picture of at ${selector}`);
    const shot = await this.send('Page.captureScreenshot', {
      format: 'png',
      clip: { ...box, scale: 1 },
    });
    return Buffer.from(shot.data, 'base64');
  }

  async key(direction, name) {
    const key = keyDefinition(name);
    const event = {
      key: key.key,
      code: key.code,
      windowsVirtualKeyCode: key.keyCode,
      nativeVirtualKeyCode: key.keyCode,
    };
    if (direction === 'down') {
      await this.send('Input.dispatchKeyEvent', key.text
        ? { type: 'keyDown', ...event, text: key.text, unmodifiedText: key.text }
        : { type: 'rawKeyDown', ...event });
    } else {
      await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
    }
  }

  // The page's performance counters by name (ScriptDuration, in seconds, …).
  async metrics() {
    if (!this.performanceOn) {
      await this.send('Performance.enable');
      this.performanceOn = true;
    }
    const { metrics } = await this.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map(({ name, value }) => [name, value]));
  }

  async close() {
    this.connection.listeners.delete(this.onEvent);
    await this.connection.send('Target.closeTarget', { targetId: this.targetId });
  }
}

export class Browser {
  constructor(process, connection, profile, viewport) {
    this.process = process;
    this.connection = connection;
    this.profile = profile;
    this.viewport = viewport;
  }

  async newPage() {
    const { targetId } = await this.connection.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.connection.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this.connection, targetId, sessionId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Emulation.setDeviceMetricsOverride', {
      width: this.viewport.width,
      height: this.viewport.height,
      deviceScaleFactor: 1,
      mobile: false,
    });
    return page;
  }

  async close() {
    try {
      await this.connection.send('Browser.close');
    } catch (error) {
      // Gone already.
    }
    this.connection.socket.close();
    if (this.process.exitCode === null && this.process.signalCode === null) {
      await new Promise((resolve) => {
        const killer = setTimeout(() => this.process.kill('SIGKILL'), 10000);
        this.process.once('exit', () => {
          clearTimeout(killer);
          resolve();
        });
      });
    }
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

// Starts chromium with a profile of its own and connects to it.
export async function launch({ executablePath, args = [], viewport = { width: 1000, height: 760 } }) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'drape-chromium-'));
  const child = spawn(executablePath, [
    '--remote-debugging-port=0',
    `--user-data-dir=${profile}`,
    ...args,
    'about:blank',
  ], { stdio: ['ignore', 'ignore', 'pipe'] });
  const endpoint = await new Promise((resolve, reject) => {
    let said = '';
    const timer = setTimeout(() => reject(new Error(`chromium did not start: ${said}`)), 60000);
    child.stderr.on('data', (chunk) => {
      said += chunk.toString();
      const found = said.match(/DevTools listening on (ws:\/\/\S+)/);
      if (found) {
        clearTimeout(timer);
        // The rest of what it says is of no use here, but must be read.
        child.stderr.removeAllListeners('data');
        child.stderr.resume();
        resolve(found[1]);
      }
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`chromium ended with status ${code}: ${said}`));
    });
  });
  const socket = new WebSocket(endpoint, { perMessageDeflate: false, maxPayload: 256 * 1024 * 1024 });
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  return new Browser(child, new Connection(socket), profile, viewport);
}
