// Drives drape's programs in Debian's headless Chromium, as a user would:
// serves the web build's folder on 127.0.0.1, opens a program's page,
// answers its message boxes, holds keys until their effect shows in the
// window, takes pictures of the window's canvas, and reads how the program
// ended. Nothing waits a fixed time: every wait is for something the page
// shows, with a generous deadline for a loaded machine.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { launch } from './devtools.mjs';
import { decodePng, encodePng } from './png.mjs';

export const WINDOW_TITLE = "Oxam's OpenGL Framework";
export const START_QUESTION = 'Would You Like To Run In Fullscreen Mode?';
const DEADLINE_MS = 60000;

export class TestFailure extends Error {}

export function check(condition, message) {
  if (!condition) throw new TestFailure(message);
}

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
};

// A static server for one folder, on a free port of 127.0.0.1.
export async function serveFolder(folder) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.resolve(root, `.${wanted === '/' ? '/index.html' : wanted}`);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end('not found');
      return;
    }
    response.writeHead(200, { 'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Debian's chromium, headless, drawing WebGL on SwiftShader; nothing that
// would reach beyond this machine, and no throttling of a page in the
// background, so that frames come as fast as they are drawn.
export function launchBrowser() {
  return launch({
    executablePath: process.env.DRAPE_CHROMIUM || '/usr/bin/chromium',
    viewport: { width: 1000, height: 760 },
    args: [
      '--headless=new',
      '--no-sandbox',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows',
    ],
  });
}

// A decoded picture: RGBA bytes, width x height, top row first.
export class Picture {
  constructor(png) {
    this.width = png.width;
    this.height = png.height;
    this.data = png.data;
  }

  pixel(x, y) {
    const at = (y * this.width + x) * 4;
    return [this.data[at], this.data[at + 1], this.data[at + 2]];
  }

  count(predicate, left = 0, top = 0, right = this.width, bottom = this.height) {
    let found = 0;
    for (let y = top; y < bottom; y += 1) {
      for (let x = left; x < right; x += 1) {
        if (predicate(...this.pixel(x, y))) found += 1;
      }
    }
    return found;
  }

  // Pixels where some channel differs by more than `tolerance`.
  differingPixels(other, tolerance = 0) {
    let differing = 0;
    for (let at = 0; at < this.data.length; at += 4) {
      for (let channel = 0; channel < 3; channel += 1) {
        if (Math.abs(this.data[at + channel] - other.data[at + channel]) > tolerance) {
          differing += 1;
          break;
        }
      }
    }
    return differing;
  }

  save(file) {
    fs.writeFileSync(file, encodePng(this));
  }

  static load(file) {
    return new Picture(decodePng(fs.readFileSync(file)));
  }
}

export const isRed = (r, g, b) => r > 200 && g < 40 && b < 40;
export const isWhite = (r, g, b) => r > 200 && g > 200 && b > 200;
export const isBlack = (r, g, b) => r === 0 && g === 0 && b === 0;

// One program's page in one browser tab.
export class ProgramPage {
  constructor(page, program) {
    this.page = page;
    this.program = program;
    this.errors = [];
    page.on('pageerror', (error) => this.errors.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') this.errors.push(message.text());
    });
  }

  // Opens PROGRAM.html and waits for the start question. `replay`, when
  // given, is what the program plays (shell/browser_replay.h): a seed, a
  // camera, a key script, a frame to stop after, frames to trace.
  static async open(browser, site, program, replay = null) {
    const page = await browser.newPage();
    const programPage = new ProgramPage(page, program);
    if (replay) await page.evaluateOnNewDocument((asked) => { window.drapeReplay = asked; }, replay);
    await page.goto(`${site.url}${program}.html`);
    await programPage.waitForMessageBox('Start FullScreen?');
    return programPage;
  }

  async waitFor(predicate, what, argument) {
    try {
      await this.page.waitForFunction(predicate, { timeout: DEADLINE_MS, polling: 'raf' }, argument);
    } catch (error) {
      throw new TestFailure(`${this.program}: ${what} did not happen (${error.message})`);
    }
  }

  // The message box on screen: its caption, text and buttons.
  async messageBox() {
    return this.page.evaluate(() => {
      const box = document.querySelector('dialog.message-box[open]');
      if (!box) return null;
      return {
        caption: box.querySelector('.title-bar').textContent,
        text: box.querySelector('p').textContent,
        buttons: [...box.querySelectorAll('button')].map((button) => button.textContent),
      };
    });
  }

  async waitForMessageBox(caption) {
    await this.waitFor(
      (wanted) => {
        const box = document.querySelector('dialog.message-box[open]');
        return box && box.querySelector('.title-bar').textContent === wanted;
      },
      `the message box "${caption}"`,
      caption,
    );
    return this.messageBox();
  }

  // Presses a button of the message box on screen, by its label.
  async pressButton(label) {
    const button = 'dialog.message-box[open] button';
    check((await this.page.locate(button, label)) !== null,
      `${this.program}: no button "${label}" on the message box`);
    await this.page.click(button, label);
  }

  async state() {
    return this.page.evaluate(() => document.body.dataset.state);
  }

  async framesDrawn() {
    return this.page.evaluate(() => Module._drapeFramesDrawn());
  }

  async waitForFrames(count) {
    const from = await this.framesDrawn();
    await this.waitFor((target) => Module._drapeFramesDrawn() >= target, `${count} more frames`, from + count);
  }

  async waitForState(state) {
    await this.waitFor((wanted) => document.body.dataset.state === wanted, `the page's state "${state}"`, state);
  }

  // Frames on demand: from here on the program draws only the frames that
  // runFrames lets it draw. The browser goes on asking for animation frames;
  // the page skips the program's pass for each one beyond the limit
  // (emscripten skips an iteration of the main loop when preMainLoop returns
  // false), so key presses and releases wait for the next frame let through,
  // as they wait for a slow frame. A key held across runFrames(n) then acts
  // on exactly n passes, and a picture taken after it is that of the n-th
  // frame, however loaded the machine: what a key does can be told from what
  // the cloth does by itself in those frames.
  async takeFramesOnDemand() {
    await this.page.evaluate(() => {
      window.drapeFrameLimit = Module._drapeFramesDrawn();
      Module.preMainLoop = () => Module._drapeFramesDrawn() < window.drapeFrameLimit;
    });
  }

  // Lets the program draw `count` more frames and waits for them.
  async runFrames(count) {
    const target = await this.page.evaluate((more) => {
      window.drapeFrameLimit = Module._drapeFramesDrawn() + more;
      return window.drapeFrameLimit;
    }, count);
    await this.waitFor((last) => Module._drapeFramesDrawn() >= last, `${count} more frames`, target);
  }

  // With frames on demand: holds `keys` down together for exactly `frames`
  // passes of the loop, then releases them and lets one more frame be drawn.
  // A pass draws its frame before the held keys act, so it is that last
  // frame that shows what the keys did in the last of their passes.
  async holdKeysFor(keys, frames) {
    for (const key of keys) await this.page.keyboard.down(key);
    try {
      await this.runFrames(frames);
    } finally {
      for (const key of [...keys].reverse()) await this.page.keyboard.up(key);
    }
    await this.runFrames(1);
  }

  // The window on screen: its number, whether it is fullscreen, its title.
  async window() {
    return this.page.evaluate(() => {
      const frame = document.querySelector('#screen .window:not([hidden])');
      if (!frame) return null;
      const title = frame.querySelector('.title-bar span');
      return {
        id: frame.id,
        fullscreen: frame.classList.contains('fullscreen'),
        title: title ? title.textContent : null,
        canvas: { width: frame.querySelector('canvas').width, height: frame.querySelector('canvas').height },
        screenIsFullscreen: document.fullscreenElement === document.getElementById('screen'),
      };
    });
  }

  // What the window's canvas shows, as the screen shows it.
  async picture() {
    const canvas = '#screen .window:not([hidden]) canvas';
    check((await this.page.locate(canvas)) !== null, `${this.program}: no window to take a picture of`);
    return new Picture(decodePng(await this.page.screenshot(canvas)));
  }

  // A new picture, taken after at least one more frame.
  async nextPicture() {
    await this.waitForFrames(1);
    return this.picture();
  }

  async waitForPicture(condition, what) {
    const deadline = Date.now() + DEADLINE_MS;
    for (;;) {
      const picture = await this.nextPicture();
      if (condition(picture)) return picture;
      if (Date.now() > deadline) throw new TestFailure(`${this.program}: ${what} was never seen`);
    }
  }

  // Holds a key down until the picture shows `condition`. A tap would not
  // do: the press and the release would reach the program as two messages
  // back to back, and its loop, which looks at the keys between messages,
  // would never see the key down.
  async holdUntil(key, condition, what) {
    await this.page.keyboard.down(key);
    try {
      return await this.waitForPicture(condition, what);
    } finally {
      await this.page.keyboard.up(key);
    }
  }

  // Holds a key until the page's state says `condition` (a new window, the end).
  async holdUntilPage(key, predicate, what, argument) {
    await this.page.keyboard.down(key);
    try {
      await this.waitFor(predicate, what, argument);
    } finally {
      await this.page.keyboard.up(key);
    }
  }

  async holdUntilWindowChanges(key) {
    const before = (await this.window()).id;
    await this.holdUntilPage(
      key,
      (old) => {
        const frame = document.querySelector('#screen .window:not([hidden])');
        return frame && frame.id !== old && document.body.dataset.state === 'running';
      },
      `a new window after ${key}`,
      before,
    );
    return this.window();
  }

  async holdUntilEnded(key) {
    await this.holdUntilPage(key, () => document.body.dataset.state === 'ended', `the end after ${key}`);
    return this.ending();
  }

  async ending() {
    return this.page.evaluate(() => ({
      exitStatus: Number(document.body.dataset.exitStatus),
      said: document.querySelector('#ended .how').textContent,
    }));
  }

  // Calls one of the program's exported functions (drapeClothHash,
  // drapeReplayTrace); only between frames, never while a message box waits.
  async call(name, returnType, argumentTypes = [], args = []) {
    return this.page.evaluate((n, r, t, a) => Module.ccall(n, r, t, a), name, returnType, argumentTypes, args);
  }

  noPageErrors() {
    check(this.errors.length === 0, `${this.program}: the page reported errors: ${this.errors.join(' | ')}`);
  }
}

// Runs `scenario(browser, site)` with a fresh browser and server, and
// reports its outcome as a test's exit status.
export async function runScenario(siteFolder, scenario) {
  const site = await serveFolder(siteFolder);
  const browser = await launchBrowser();
  try {
    await scenario(browser, site);
    return 0;
  } catch (error) {
    console.error(error instanceof TestFailure ? `FAILED: ${error.message}` : error);
    return 1;
  } finally {
    await browser.close();
    await site.close();
  }
}
