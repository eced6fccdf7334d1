// Frames per second of each program in headless Chromium, beside an empty
// page's animation frames in the same browser: how close the browser build
// comes to drawing a frame every time the browser offers one. A benchmark,
// not a test: it prints what it measured and fails only when a page does.
//
//   node frame_rate.mjs SITE_FOLDER [SECONDS]      (default 5)

import { programNames } from './browser_scene.mjs';
import { ProgramPage, launchBrowser, serveFolder } from './harness.mjs';

const [siteFolder, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 5);

// Animation frames an empty page gets in `seconds`, counted as the
// programs' frames are: after 60 frames to settle, over the same span.
async function emptyPageRate(browser) {
  const page = await browser.newPage();
  await page.setContent('<!doctype html><title>empty</title>');
  const rate = await page.evaluate((span) => new Promise((resolve) => {
    let frames = 0;
    const tick = () => {
      frames += 1;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    const settled = () => {
      if (frames < 60) {
        requestAnimationFrame(settled);
        return;
      }
      const startFrames = frames;
      const start = performance.now();
      setTimeout(() => resolve((frames - startFrames) / ((performance.now() - start) / 1000)), span * 1000);
    };
    requestAnimationFrame(settled);
  }), seconds);
  await page.close();
  return rate;
}

async function programRate(browser, site, program) {
  const page = await ProgramPage.open(browser, site, program);
  await page.pressButton('No');
  await page.waitForState('running');
  // The first frames make the shapes' lists and warm the caches.
  await page.waitForFrames(60);
  const before = await page.page.metrics();
  const counted = await page.page.evaluate((span) => new Promise((resolve) => {
    const startFrames = Module._drapeFramesDrawn();
    const start = performance.now();
    setTimeout(() => {
      const frames = Module._drapeFramesDrawn() - startFrames;
      resolve({ frames, rate: frames / ((performance.now() - start) / 1000) });
    }, span * 1000);
  }), seconds);
  const after = await page.page.metrics();
  await page.page.close();
  // The page's main thread busy with script, a frame: the program's step,
  // its drawing through the GL layer, and what the browser runs around them.
  const scriptMs = ((after.ScriptDuration - before.ScriptDuration) * 1000) / counted.frames;
  return { rate: counted.rate, scriptMs };
}

const site = await serveFolder(siteFolder);
const browser = await launchBrowser();
try {
  const empty = await emptyPageRate(browser);
  console.log(`empty page: ${empty.toFixed(1)} animation frames a second`);
  for (const program of programNames()) {
    const { rate, scriptMs } = await programRate(browser, site, program);
    console.log(`${program}: ${rate.toFixed(1)} frames a second (${((100 * rate) / empty).toFixed(0)} % of the ` +
      `empty page's), ${scriptMs.toFixed(2)} ms of script a frame`);
  }
} finally {
  await browser.close();
  await site.close();
}
