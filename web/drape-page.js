// The page side of a drape program in the browser: the screen its windows
// appear on, its windows, its message boxes, and the page it leaves when it
// ends. The program (PROGRAM.js, built by emscripten) calls these through
// the global drapePage; nothing here knows about the cloth.
'use strict';

const drapePage = (() => {
  let programName = '';
  let windowCount = 0;
  const screenElement = () => document.getElementById('screen');

  // The icons of the four kinds of message box, as MessageBoxIcon counts them.
  const icons = [
    { symbol: '?', label: 'Question' },
    { symbol: '!', label: 'Warning' },
    { symbol: '×', label: 'Error' },
    { symbol: 'i', label: 'Information' },
  ];
  // Answers as MessageBoxAnswer counts them.
  const answer = { none: 0, yes: 1, no: 2, ok: 3 };

  function setState(state) {
    document.body.dataset.state = state;
  }

  // A modal dialog with the caption, the text and the buttons of a message
  // box. Return answers Yes (or OK), Escape answers No (or OK), as on the
  // desktop. Never alert(): it would stop the whole page, tests included.
  function messageBox(text, caption, yesNo, icon) {
    return new Promise((resolve) => {
      const dialog = document.createElement('dialog');
      dialog.className = 'message-box';
      dialog.setAttribute('aria-labelledby', 'message-box-caption');
      const kind = icons[icon] || icons[3];
      dialog.innerHTML =
        '<div class="title-bar"><span id="message-box-caption"></span></div>' +
        '<div class="message"><span class="icon" role="img"></span><p></p></div>' +
        '<form method="dialog" class="buttons"></form>';
      dialog.querySelector('#message-box-caption').textContent = caption;
      const iconElement = dialog.querySelector('.icon');
      iconElement.textContent = kind.symbol;
      iconElement.setAttribute('aria-label', kind.label);
      // The texts break lines where the program breaks them.
      dialog.querySelector('p').textContent = text;
      const buttons = yesNo ? [['Yes', answer.yes], ['No', answer.no]] : [['OK', answer.ok]];
      const form = dialog.querySelector('form');
      for (const [label, value] of buttons) {
        const button = document.createElement('button');
        button.textContent = label;
        button.value = String(value);
        form.appendChild(button);
      }
      const escapeAnswer = yesNo ? answer.no : answer.ok;
      dialog.addEventListener('cancel', (event) => {
        event.preventDefault();
        dialog.close(String(escapeAnswer));
      });
      dialog.addEventListener('close', () => {
        dialog.remove();
        setState(previousState);
        resolve(Number(dialog.returnValue) || answer.none);
      });
      const previousState = document.body.dataset.state;
      // Inside the screen when it is fullscreen, or the box would not be seen.
      (document.fullscreenElement || document.body).appendChild(dialog);
      setState('message-box');
      dialog.showModal();
      form.querySelector('button').focus();
    });
  }

  // The browser decides: fullscreen needs a key or a button pressed just before.
  async function enterFullscreen() {
    const screen = screenElement();
    if (!document.fullscreenEnabled || !screen.requestFullscreen) return false;
    try {
      await screen.requestFullscreen({ navigationUI: 'hide' });
      return document.fullscreenElement === screen;
    } catch (refused) {
      console.info(`${programName}: the browser refused fullscreen (${refused.message})`);
      return false;
    }
  }

  function exitFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  }

  function showCursor(show) {
    screenElement().classList.toggle('no-cursor', !show);
  }

  // A window: a title bar with the title and a close button, and the canvas
  // the program draws into; fullscreen, the canvas alone, filling the screen.
  // Built hidden; showWindow shows it.
  function createWindow(title, fullscreen, width, height) {
    windowCount += 1;
    const number = windowCount;
    const frame = document.createElement('div');
    frame.className = fullscreen ? 'window fullscreen' : 'window';
    frame.id = `drape-window-${number}`;
    frame.hidden = true;
    if (!fullscreen) {
      const bar = document.createElement('div');
      bar.className = 'title-bar';
      const titleText = document.createElement('span');
      titleText.textContent = title;
      const close = document.createElement('button');
      close.className = 'close';
      close.textContent = '×';
      close.title = 'Close';
      close.setAttribute('aria-label', 'Close');
      close.addEventListener('click', () => Module._drapeCloseButtonPressed());
      bar.append(titleText, close);
      frame.appendChild(bar);
    }
    const canvas = document.createElement('canvas');
    canvas.id = `drape-canvas-${number}`;
    canvas.width = width;
    canvas.height = height;
    canvas.tabIndex = 0;
    canvas.setAttribute('aria-label', `${programName}: ${title}`);
    // The keys are the program's, not the browser's context menu's.
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    frame.appendChild(canvas);
    screenElement().appendChild(frame);
    return number;
  }

  function showWindow(number) {
    const frame = document.getElementById(`drape-window-${number}`);
    if (!frame) return;
    frame.hidden = false;
    frame.querySelector('canvas').focus({ preventScroll: true });
    setState('running');
  }

  function destroyWindow(number) {
    const frame = document.getElementById(`drape-window-${number}`);
    if (frame) frame.remove();
  }

  function programEnded(exitStatus) {
    exitFullscreen();
    screenElement().replaceChildren();
    const ended = document.getElementById('ended');
    ended.querySelector('.how').textContent =
      exitStatus === 0 ? `${programName} has ended.` : `${programName} has ended: its window could not be built.`;
    ended.hidden = false;
    ended.querySelector('button').focus();
    document.body.dataset.exitStatus = String(exitStatus);
    setState('ended');
  }

  function crashed(reason) {
    const ended = document.getElementById('ended');
    ended.querySelector('.how').textContent = `${programName} stopped on an error: ${reason}`;
    ended.hidden = false;
    setState('crashed');
  }

  // Loads the program: its script finds Module here and runs main, which
  // asks the start question at once.
  function start(name) {
    programName = name;
    setState('loading');
    document.getElementById('ended').querySelector('button')
      .addEventListener('click', () => window.location.reload());
    window.Module = {
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onAbort: (reason) => crashed(String(reason)),
    };
    const script = document.createElement('script');
    script.src = `${name}.js`;
    script.addEventListener('error', () => crashed(`${name}.js could not be loaded`));
    document.body.appendChild(script);
  }

  return {
    start, messageBox, enterFullscreen, exitFullscreen, showCursor,
    createWindow, showWindow, destroyWindow, programEnded,
  };
})();
