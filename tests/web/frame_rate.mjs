// Frames per second of each program in headless Chromium, beside an empty
// page's animation frames in the same browser: how close the browser build
// comes to drawing a frame every time the browser offers one. A benchmark,
// not a test: it prints what it measured and fails only when a page does.
//
//   node frame_rate.mjs SITE_FOLDER [SECONDS]      (default 5)

import { ProgramPage, launchBrowser, serveFolder } from './harness.mjs';

const [siteFolder, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText || 5);

// Animation frames an empty page gets in `seconds`.
async function emptyPageRate(browser) {
  const page = await browser.newPage();
  await page.setContent('<!doctype html><title>empty</title>');
  const frames = await page.evaluate((span) => new Promise((resolve) => {
    let count = 0;
    const start = performance.now();
    const tick = (now) => {
      if (now - start >= span * 1000) {
        resolve(count / ((now - start) / 1000));
        return;
      }
      count += 1;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }), seconds);
  await page.close();
  return frames;
}

async function programRate(browser, site, program) {
  const page = await ProgramPage.open(browser, site, program);
  await page.pressButton('No');
  await page.waitForState('running');
  // The first frames make the shapes' lists and warm the caches.
  await page.waitForFrames(60);
  const rate = await page.page.evaluate((span) => new Promise((resolve) => {
    const startFrames = Module._drapeFramesDrawn();
    const start = performance.now();
    setTimeout(() => {
      resolve((Module._drapeFramesDrawn() - startFrames) / ((performance.now() - start) / 1000));
    }, span * 1000);
  }), seconds);
  await page.page.close();
  return rate;
}

const site = await serveFolder(siteFolder);
const browser = await launchBrowser();
try {
  const empty = await emptyPageRate(browser);
  console.log(`empty page: ${empty.toFixed(1)} animation frames a second`);
  for (const program of ['drapeA', 'drapeB', 'drapeC', 'drapeD']) {
    const rate = await programRate(browser, site, program);
    console.log(`${program}: ${rate.toFixed(1)} frames a second (${((100 * rate) / empty).toFixed(0)} % of the empty page's)`);
  }
} finally {
  await browser.close();
  await site.close();
}
