// Each program in the browser held to the desktop: the same cloth to the bit
// after a key script (drape-capture plays the same script on the desktop's
// optimised build), the same GL calls from the window's creation through
// the first two frames (as the desktop's GL call test writes them), and a
// picture against the browser's own golden, since the browser's rasteriser
// is not Mesa's.
//
//   node program_tests.mjs SITE_FOLDER PROGRAM SCENARIO NATIVE_BUILD SOURCE_FOLDER
//
// NATIVE_BUILD is the desktop's optimised build (build/release), which
// drape-capture and the GL call tests come from; SOURCE_FOLDER the project.
// DRAPE_REFRESH_GOLDENS=1 makes the picture test write its picture as the
// new golden instead of comparing.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { programCases } from './browser_scene.mjs';
import { Picture, ProgramPage, TestFailure, check, runScenario } from './harness.mjs';

const [siteFolder, program, scenario, nativeBuild, sourceFolder] = process.argv.slice(2);

// The frames of the same-bits run, and the seed of every run here, so that
// random pushes are the same in both builds.
const SAME_BITS_FRAMES = 400;
const SEED = 1;

// The picture: the frames and camera of the README's desktop picture, from
// the program's own cases (tests/variants/<program>/browser_cases.mjs).
const cases = await programCases(program);
// A pixel differs when a channel is off by more than this; so many may.
const CHANNEL_TOLERANCE = 16;
const DIFFERING_PIXELS_ALLOWED = 200;

function nativeTool(...parts) {
  const tool = path.join(nativeBuild, ...parts);
  check(fs.existsSync(tool), `${tool} is not there: build the desktop's optimised build first ` +
    '(cmake --workflow --preset release)');
  return tool;
}

// Runs the replay in the page until it holds still after `frames`.
async function playReplay(browser, site, replay, frames) {
  const page = await ProgramPage.open(browser, site, program, { seed: SEED, stopAfter: frames, ...replay });
  await page.pressButton('No');
  await page.waitFor((last) => Module._drapeFramesDrawn() >= last, `${frames} frames`, frames);
  page.noPageErrors();
  return page;
}

// The first line where two traces part, with a few lines of each around it.
function firstDifference(expected, actual) {
  const want = expected.split('\n');
  const got = actual.split('\n');
  const lines = Math.max(want.length, got.length);
  for (let line = 0; line < lines; line += 1) {
    if (want[line] === got[line]) continue;
    const from = Math.max(0, line - 3);
    const around = (list, mark) => list.slice(from, line + 3).map((text, i) =>
      `${from + i === line ? mark : ' '} ${from + i + 1}: ${text === undefined ? '(no line)' : text}`).join('\n');
    return `the calls part at line ${line + 1}:\nexpected\n${around(want, '-')}\nbrowser\n${around(got, '+')}`;
  }
  return null;
}

const scenarios = {
  // The cloth after 400 frames of a key script, hashed, as the desktop's
  // drape-capture gives it for the same script and seed.
  async same_bits(browser, site) {
    // The program's own key script (tests/variants/<program>/same_bits.keys).
    const keysFile = path.join(sourceFolder, 'tests', 'variants', program, 'same_bits.keys');
    const native = execFileSync(nativeTool('drape-capture'), [program, '--frames', String(SAME_BITS_FRAMES),
      '--keys', keysFile, '--seed', String(SEED), '--cloth-hash'], { encoding: 'utf8' }).trim();
    const page = await playReplay(browser, site, { keys: fs.readFileSync(keysFile, 'utf8') }, SAME_BITS_FRAMES);
    const browserHash = await page.call('drapeClothHash', 'string');
    check(/^[0-9a-f]{16}$/.test(native), `drape-capture printed "${native}"`);
    check(browserHash === native,
      `after ${SAME_BITS_FRAMES} frames the browser's cloth hashes to ${browserHash}, the desktop's to ${native}`);
  },

  // The GL calls the layer is given, from the window's creation to the end
  // of frame 2, as the desktop's test writes them from the program's tables.
  async gl_calls(browser, site) {
    const expectedFile = path.join(os.tmpdir(), `drape-${program}-${process.pid}.gl-calls`);
    try {
      execFileSync(nativeTool('tests', 'variants', `${program}_gl_call_tests`), ['--write-expected', expectedFile]);
      const expected = fs.readFileSync(expectedFile, 'utf8');
      const page = await playReplay(browser, site, { traceFrames: 2 }, 2);
      const traced = await page.call('drapeReplayTrace', 'string');
      const difference = firstDifference(expected, traced);
      check(difference === null, `${program}: ${difference}`);
      check(expected.length > 0, 'no calls were expected');
    } finally {
      fs.rmSync(expectedFile, { force: true });
    }
  },

  // The picture the README and the index page show, against itself as
  // last committed (web/pictures/PROGRAM.png).
  async picture(browser, site) {
    const setting = cases.picture;
    const replay = { camera: setting.camera };
    if (setting.keys) replay.keys = fs.readFileSync(path.join(sourceFolder, setting.keys), 'utf8');
    const page = await playReplay(browser, site, replay, setting.frames);
    const actual = await page.picture();
    const golden = path.join(sourceFolder, 'web', 'pictures', `${program}.png`);
    if (process.env.DRAPE_REFRESH_GOLDENS) {
      fs.mkdirSync(path.dirname(golden), { recursive: true });
      actual.save(golden);
      console.log(`wrote ${golden}`);
      return;
    }
    check(fs.existsSync(golden), `no golden picture ${golden}: DRAPE_REFRESH_GOLDENS=1 makes it`);
    const expected = Picture.load(golden);
    check(expected.width === actual.width && expected.height === actual.height,
      `the picture is ${actual.width} x ${actual.height}, the golden ${expected.width} x ${expected.height}`);
    const differing = actual.differingPixels(expected, CHANNEL_TOLERANCE);
    if (differing > DIFFERING_PIXELS_ALLOWED) {
      const kept = path.resolve('pictures');
      fs.mkdirSync(kept, { recursive: true });
      actual.save(path.join(kept, `${program}.actual.png`));
      throw new TestFailure(`${differing} pixels differ from ${golden} (at most ${DIFFERING_PIXELS_ALLOWED}); ` +
        `the picture drawn is ${path.join(kept, `${program}.actual.png`)}`);
    }
  },
};

if (!cases || !scenarios[scenario] || !nativeBuild || !sourceFolder) {
  console.error('usage: program_tests.mjs SITE_FOLDER PROGRAM same_bits|gl_calls|picture NATIVE_BUILD SOURCE_FOLDER');
  process.exit(2);
}
process.exit(await runScenario(siteFolder, (browser, site) => scenarios[scenario](browser, site)));
