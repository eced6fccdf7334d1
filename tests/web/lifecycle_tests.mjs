// A program's life in the browser, as a user meets it: the start question
// both ways, the window and fullscreen, F1 there and back, a refused
// fullscreen, the window's close button, Escape, and starting again.
//
//   node lifecycle_tests.mjs SITE_FOLDER PROGRAM SCENARIO

import { START_QUESTION, WINDOW_TITLE, ProgramPage, check, isBlack, runScenario } from './harness.mjs';

async function expectStartQuestion(page) {
  const box = await page.messageBox();
  check(box !== null, 'no start question');
  check(box.caption === 'Start FullScreen?', `the start question's caption is "${box.caption}"`);
  check(box.text === START_QUESTION, `the start question says "${box.text}"`);
  check(box.buttons.join(',') === 'Yes,No', `the start question's buttons are ${box.buttons}`);
  check((await page.state()) === 'message-box', 'the page does not say a message box is up');
}

async function expectWindow(page, fullscreen) {
  await page.waitForState('running');
  const shown = await page.window();
  check(shown !== null, 'no window');
  check(shown.fullscreen === fullscreen, `the window is ${shown.fullscreen ? '' : 'not '}fullscreen`);
  check(shown.screenIsFullscreen === fullscreen, `the page is ${shown.screenIsFullscreen ? '' : 'not '}fullscreen`);
  check(shown.canvas.width === 640 && shown.canvas.height === 480,
    `the window draws ${shown.canvas.width} x ${shown.canvas.height}, not 640 x 480`);
  if (!fullscreen) check(shown.title === WINDOW_TITLE, `the window's title is "${shown.title}"`);
  await page.waitForFrames(3);
  const picture = await page.picture();
  check(picture.count((r, g, b) => !isBlack(r, g, b)) > 1000, 'the window shows nothing');
  return shown;
}

async function expectEnd(page, ending, status) {
  check(ending.exitStatus === status, `ended with status ${ending.exitStatus}, not ${status}`);
  check(ending.said.startsWith(`${page.program} has ended`), `the page says "${ending.said}"`);
  check((await page.window()) === null, 'a window is left on the page');
  check(!(await page.page.evaluate(() => !!document.fullscreenElement)), 'the page is still fullscreen');
}

// The browser refuses fullscreen, as it does without a key or button
// pressed just before, or where the page is not allowed it.
async function refuseFullscreen(page) {
  await page.page.evaluate(() => {
    Element.prototype.requestFullscreen = () => Promise.reject(new TypeError('Permissions check failed'));
  });
}

const scenarios = {
  // No: a 640 x 480 window on the page; Escape ends the program, and the
  // page offers to start it again, which asks the question again.
  async window_and_escape(browser, site, program) {
    const page = await ProgramPage.open(browser, site, program);
    await expectStartQuestion(page);
    await page.pressButton('No');
    await expectWindow(page, false);
    await expectEnd(page, await page.holdUntilEnded('Escape'), 0);
    await page.page.click('#ended button');
    await page.waitForMessageBox('Start FullScreen?');
    page.noPageErrors();
  },

  // Yes: fullscreen; F1 to a window and back, each time a new window; then
  // to a window and Escape.
  async fullscreen_and_f1(browser, site, program) {
    const page = await ProgramPage.open(browser, site, program);
    await page.pressButton('Yes');
    const first = await expectWindow(page, true);
    const windowed = await page.holdUntilWindowChanges('F1');
    check(windowed.id !== first.id, 'F1 kept the window');
    await expectWindow(page, false);
    await page.holdUntilWindowChanges('F1');
    await expectWindow(page, true);
    await page.holdUntilWindowChanges('F1');
    await expectWindow(page, false);
    await expectEnd(page, await page.holdUntilEnded('Escape'), 0);
    page.noPageErrors();
  },

  // Return answers the question Yes and Escape answers it No, as on the desktop.
  async question_by_keys(browser, site, program) {
    for (const [key, fullscreen] of [['Enter', true], ['Escape', false]]) {
      const page = await ProgramPage.open(browser, site, program);
      await page.page.keyboard.press(key);
      await expectWindow(page, fullscreen);
      await page.page.close();
    }
  },

  // A refused fullscreen takes the path of a display without the mode: the
  // user is asked for a window instead; No closes the program, as chosen.
  async refused_fullscreen(browser, site, program) {
    for (const answer of ['Yes', 'No']) {
      const page = await ProgramPage.open(browser, site, program);
      await refuseFullscreen(page);
      await page.pressButton('Yes');
      const box = await page.waitForMessageBox('Oxam GL');
      check(box.text === 'The Requested Fullscreen Mode Is Not Supported By\nYour Video Card. Use Windowed Mode Instead?',
        `the refusal says "${box.text}"`);
      check(box.buttons.join(',') === 'Yes,No', `the refusal's buttons are ${box.buttons}`);
      await page.pressButton(answer);
      if (answer === 'Yes') {
        await expectWindow(page, false);
        // F1 asks again, and a window goes on.
        await page.holdUntilPage('F1', () => !!document.querySelector('dialog.message-box[open]'), 'the question again at F1');
        await page.pressButton('Yes');
        await expectWindow(page, false);
      } else {
        const closing = await page.waitForMessageBox('ERROR');
        check(closing.text === 'Program Will Now Close.', `the end says "${closing.text}"`);
        check(closing.buttons.join(',') === 'OK', `the end's buttons are ${closing.buttons}`);
        await page.pressButton('OK');
        await page.waitForState('ended');
        await expectEnd(page, await page.ending(), 0);
      }
      page.noPageErrors();
      await page.page.close();
    }
  },

  // The window's close button ends the program as Escape does.
  async close_button(browser, site, program) {
    const page = await ProgramPage.open(browser, site, program);
    await page.pressButton('No');
    await expectWindow(page, false);
    await page.page.click('#screen .window .close');
    await page.waitForState('ended');
    await expectEnd(page, await page.ending(), 0);
    page.noPageErrors();
  },

  // Arrows, Page Up and Page Down, Home, End and the space bar are the
  // program's: the page around the window does not scroll.
  async page_keeps_its_keys(browser, site, program) {
    const page = await ProgramPage.open(browser, site, program);
    await page.pressButton('No');
    await expectWindow(page, false);
    const scrollable = await page.page.evaluate(() => document.documentElement.scrollHeight > window.innerHeight);
    check(scrollable, 'the page is too short to show scrolling');
    for (const key of ['PageDown', 'ArrowDown', 'End', 'Space']) {
      await page.page.keyboard.down(key);
      await page.waitForFrames(5);
      await page.page.keyboard.up(key);
      const scrolled = await page.page.evaluate(() => window.scrollY);
      check(scrolled === 0, `${key} scrolled the page by ${scrolled}`);
    }
    page.noPageErrors();
  },
};

const [site, program, scenario] = process.argv.slice(2);
if (!scenarios[scenario]) {
  console.error(`usage: lifecycle_tests.mjs SITE_FOLDER PROGRAM ${Object.keys(scenarios).join('|')}`);
  process.exit(2);
}
process.exit(await runScenario(site, (browser, served) => scenarios[scenario](browser, served, program)));
