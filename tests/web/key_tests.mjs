// Each program's keys pressed in a real browser as a user presses them, and
// seen to change the picture as the key table says: the camera keys move the
// view the way each key names, R puts the sheet back at rest, B lets the
// pins go and takes them again, the ball keys move the ball and the node
// keys the node they name.
//
//   node key_tests.mjs SITE_FOLDER PROGRAM SCENARIO
//
// The program draws its frames on demand (ProgramPage.takeFramesOnDemand),
// and every key is held down for a known number of frames, so that nothing
// depends on how fast this machine draws. A key that moves the cloth is
// pressed on the sheet at rest, and its picture is held against the picture
// of the same frames from the same rest without the key, the control: the
// cloth moves alike in both (random pushes come from a fixed seed), so
// whatever differs is the key's doing. What is each program's own is in its
// folder, tests/variants/<program>/browser_cases.mjs.

import { X, Y, Z, negated, programCases, programNames } from './browser_scene.mjs';
import { ProgramPage, check, runScenario } from './harness.mjs';

const [siteFolder, program, scenarioName] = process.argv.slice(2);
const cases = await programCases(program);

// Random pushes, the same after every reset.
const SEED = 1;

// ---- Where things are: the programs' own layout, as drawn ----------------

const WIDTH = 640;
const HEIGHT = 480;
// The programs' projection: 45 degrees from the window's top to its bottom.
const FOCAL = HEIGHT / 2 / Math.tan((22.5 * Math.PI) / 180);
const RADIANS = Math.PI / 180;

// A camera as the programs place it: the scene is turned by the pitch about
// x, then by the yaw about y, and moved by the offset, the eye's position
// negated.
class Camera {
  constructor(pitch, yaw, eye) {
    this.pitch = pitch;
    this.yaw = yaw;
    this.eye = eye;
  }

  // From `eye`, looking straight at `target`.
  static lookingAt(eye, target) {
    const [dx, dy, dz] = target.map((value, axis) => value - eye[axis]);
    // 0 - dz: +0, not -0, straight above, where the yaw would come out a half turn.
    return new Camera(Math.atan2(-dy, Math.hypot(dx, dz)) / RADIANS, Math.atan2(dx, 0 - dz) / RADIANS, eye);
  }

  get replay() {
    return [this.pitch, this.yaw, -this.eye[0], -this.eye[1], -this.eye[2]];
  }

  // Which way the eye looks, and which way is ahead along the ground and to
  // the left of that, in the scene.
  ahead() {
    const [p, y] = [this.pitch * RADIANS, this.yaw * RADIANS];
    return [Math.cos(p) * Math.sin(y), -Math.sin(p), -Math.cos(p) * Math.cos(y)];
  }

  aheadLevel() {
    return [Math.sin(this.yaw * RADIANS), 0, -Math.cos(this.yaw * RADIANS)];
  }

  leftward() {
    return [-Math.cos(this.yaw * RADIANS), 0, -Math.sin(this.yaw * RADIANS)];
  }

  moved(direction, distance) {
    return new Camera(this.pitch, this.yaw, this.eye.map((value, axis) => value + distance * direction[axis]));
  }

  turned(degrees) {
    return new Camera(this.pitch, this.yaw + degrees, this.eye);
  }

  tilted(degrees) {
    return new Camera(this.pitch + degrees, this.yaw, this.eye);
  }

  distanceTo(point) {
    return Math.hypot(...point.map((value, axis) => value - this.eye[axis]));
  }

  // Where `point` shows in a picture, in pixels from the top left.
  project(point) {
    const [x, y, z] = point.map((value, axis) => value - this.eye[axis]);
    const [cy, sy] = [Math.cos(this.yaw * RADIANS), Math.sin(this.yaw * RADIANS)];
    const [cp, sp] = [Math.cos(this.pitch * RADIANS), Math.sin(this.pitch * RADIANS)];
    const [turnedX, turnedZ] = [x * cy + z * sy, z * cy - x * sy];
    const [upward, depth] = [y * cp - turnedZ * sp, -(y * sp + turnedZ * cp)];
    return [WIDTH / 2 + (FOCAL * turnedX) / depth, HEIGHT / 2 - (FOCAL * upward) / depth];
  }
}

// The program's scene: its sheet at rest (node (row, column)), as drawn;
// the last row and column; the pinned nodes; whether the sheet stands
// upright, and then how far behind it the pins hold their nodes; what its
// cloth looks like; the object the camera keys are watched on (a ball's
// radius, 0 for a box), once the replay's `keys` have placed it, by frame
// `placed`, seen from `from` away (by default from 10 in front and 2.5
// above, below the sheet at rest, which would hide part of it); and the
// ball, where there is one: its step a pass and where T puts it, the middle
// of the room.
const scene = cases?.scene;

// ---- What a picture shows --------------------------------------------------

// The largest patch of pixels of `colour` touching at edges or corners: its
// size in pixels and its centre; null when there is none.
function patch(picture, colour) {
  const member = new Uint8Array(WIDTH * HEIGHT);
  for (let y = 0; y < HEIGHT; y += 1) {
    for (let x = 0; x < WIDTH; x += 1) if (colour(...picture.pixel(x, y))) member[y * WIDTH + x] = 1;
  }
  let best = null;
  const queue = new Int32Array(WIDTH * HEIGHT);
  for (let start = 0; start < member.length; start += 1) {
    if (member[start] !== 1) continue;
    member[start] = 2;
    let length = 0;
    let sumX = 0;
    let sumY = 0;
    queue[length++] = start;
    for (let next = 0; next < length; next += 1) {
      const at = queue[next];
      const x = at % WIDTH;
      const y = (at - x) / WIDTH;
      sumX += x;
      sumY += y;
      for (let dy = -1; dy <= 1; dy += 1) {
        for (let dx = -1; dx <= 1; dx += 1) {
          const nx = x + dx;
          const ny = y + dy;
          if (nx < 0 || nx >= WIDTH || ny < 0 || ny >= HEIGHT || member[ny * WIDTH + nx] !== 1) continue;
          member[ny * WIDTH + nx] = 2;
          queue[length++] = ny * WIDTH + nx;
        }
      }
    }
    if (!best || length > best.size) best = { size: length, x: sumX / length, y: sumY / length };
  }
  return best;
}

// Pixels of `colour` in `picture` with no pixel of that colour at or next to
// them in `other`: where they are, their number and their centre.
function pixelsNotIn(picture, other, colour) {
  const has = (shown, x, y) => x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT && colour(...shown.pixel(x, y));
  const pixels = [];
  for (let y = 0; y < HEIGHT; y += 1) {
    for (let x = 0; x < WIDTH; x += 1) {
      if (!has(picture, x, y)) continue;
      let near = false;
      for (let dy = -1; dy <= 1 && !near; dy += 1) {
        for (let dx = -1; dx <= 1 && !near; dx += 1) near = has(other, x + dx, y + dy);
      }
      if (!near) pixels.push([x, y]);
    }
  }
  const count = pixels.length;
  const sum = pixels.reduce(([sumX, sumY], [x, y]) => [sumX + x, sumY + y], [0, 0]);
  return { count, pixels, at: count ? [sum[0] / count, sum[1] / count] : null };
}

const format = (numbers) => `(${numbers.map((value) => value.toFixed(1)).join(', ')})`;

// ---- Where an object shows -------------------------------------------------

// The object seen (a patch) shows where the camera shows its centre: it
// moved across the picture as far as its centre's projection moved, within
// this many pixels or this share of the move (the centre of a patch is not
// quite its centre's projection, seen from aside).
const SHIFT_PIXELS = 2;
const SHIFT_SHARE = 0.05;
// Where it came nearer or went farther, its area changed as the square of
// its apparent radius, within this share.
const AREA_SHARE = 0.04;

// The square of a ball's apparent radius, in pixels, seen from `distance`
// (its outline touches the cone from the eye); for a box (radius 0), of the
// apparent size of a length of 1.
function apparentArea(radius, distance) {
  return (FOCAL * FOCAL * (radius === 0 ? 1 : radius * radius)) / (distance * distance - radius * radius);
}

// `after` against `before`, patches of the same object: it moved across the
// picture as its centre's projection moved from `was` to `is`, the object
// at `was.centre` seen by `was.camera`, and so on; where `nears`, its area
// changed as its apparent size did.
function expectShown(before, after, was, is, { radius, nears }, what) {
  const [fromX, fromY] = was.camera.project(was.centre);
  const [toX, toY] = is.camera.project(is.centre);
  const expected = [toX - fromX, toY - fromY];
  const shift = [after.x - before.x, after.y - before.y];
  const off = Math.hypot(shift[0] - expected[0], shift[1] - expected[1]);
  check(off <= Math.max(SHIFT_PIXELS, SHIFT_SHARE * Math.hypot(...expected)),
    `${what}: moved by ${format(shift)} pixels across the picture, not by ${format(expected)}`);
  if (!nears) return;
  const area = after.size / before.size;
  const expectedArea = apparentArea(radius, is.camera.distanceTo(is.centre)) /
    apparentArea(radius, was.camera.distanceTo(was.centre));
  check(Math.abs(area / expectedArea - 1) <= AREA_SHARE,
    `${what}: its area changed by ${area.toFixed(3)} times, not by ${expectedArea.toFixed(3)}`);
}

function seen(picture, colour, what, when) {
  const found = patch(picture, colour);
  check(found !== null && found.size > 50, `${what} is not in the picture ${when}`);
  return found;
}

// ---- Pages -----------------------------------------------------------------

// The program in a window, drawing frames on demand; its first two frames
// drawn (the first draws some shapes filled that later frames outline).
async function openOnDemand(browser, site, replay) {
  const page = await ProgramPage.open(browser, site, program, replay);
  await page.takeFramesOnDemand();
  await page.pressButton('No');
  await page.waitForState('running');
  await page.runFrames(2);
  return page;
}

// The sheet back at rest: R held for two frames and released.
async function reset(page) {
  await page.holdKeysFor(['r'], 2);
}

// ---- The scenarios ---------------------------------------------------------

// The camera keys, each held for a few frames: from a camera that looks down
// at one object in the middle of the view, the object shows where the key
// table's move of the camera puts it: each pass turns the view by 1.6
// degrees, tilts it by 1.5, or moves the eye by 0.2 along the view, along
// the ground ahead or sideways. R is held throughout, so that the sheet,
// put back at rest after every frame, never comes in front of it.
const CAMERA_FRAMES = 5;
const CAMERA_STEPS = [
  // Each key and then the one that undoes it, so that every pair starts
  // from the camera the test set.
  { key: 'w', says: 'forward along the view', pass: (camera) => camera.moved(camera.ahead(), 0.2), nears: true },
  { key: 's', says: 'back along the view', pass: (camera) => camera.moved(camera.ahead(), -0.2), nears: true },
  // Level, towards what lies below the eye: it nears and sinks in the view.
  { key: 'ArrowUp', says: 'forward, level', pass: (camera) => camera.moved(camera.aheadLevel(), 0.2), nears: true },
  { key: 'ArrowDown', says: 'back, level', pass: (camera) => camera.moved(camera.aheadLevel(), -0.2), nears: true },
  { key: 'ArrowLeft', says: 'turn left', pass: (camera) => camera.turned(-1.6) },
  { key: 'ArrowRight', says: 'turn right', pass: (camera) => camera.turned(1.6) },
  { key: 'a', says: 'sideways to the left', pass: (camera) => camera.moved(camera.leftward(), 0.2) },
  { key: 'd', says: 'sideways to the right', pass: (camera) => camera.moved(camera.leftward(), -0.2) },
  { key: 'PageUp', says: 'tilt up', pass: (camera) => camera.tilted(-1.5) },
  { key: 'PageDown', says: 'tilt down', pass: (camera) => camera.tilted(1.5) },
];

async function cameraKeys(browser, site) {
  const { watched } = scene;
  const from = watched.from || [0, 2.5, 10];
  let camera = Camera.lookingAt(watched.centre.map((value, axis) => value + from[axis]), watched.centre);
  const page = await openOnDemand(browser, site, { camera: camera.replay, keys: watched.keys || '' });
  await page.page.keyboard.down('r');
  await page.runFrames(watched.placed || 1);
  let before = seen(await page.picture(), watched.colour, watched.what, 'from the camera set');
  check(Math.hypot(before.x - WIDTH / 2, before.y - HEIGHT / 2) <= SHIFT_PIXELS,
    `${watched.what} is at ${format([before.x, before.y])}, not in the middle of the view the camera looks at`);
  for (const step of CAMERA_STEPS) {
    await page.holdKeysFor([step.key], CAMERA_FRAMES);
    const after = seen(await page.picture(), watched.colour, watched.what, `after ${step.key}`);
    let moved = camera;
    for (let pass = 0; pass < CAMERA_FRAMES; pass += 1) moved = step.pass(moved);
    expectShown(before, after, { camera, centre: watched.centre }, { camera: moved, centre: watched.centre },
      { radius: watched.radius, nears: step.nears },
      `${watched.what} after ${step.key} held for ${CAMERA_FRAMES} frames (${step.says})`);
    [before, camera] = [after, moved];
  }
  await page.page.keyboard.up('r');
  page.noPageErrors();
}

// R: the sheet that has fallen for a while is back at rest, the picture the
// same as two frames after the start, and from there it falls again as it
// fell from the start, frame for frame: the whole of the cloth's state is
// reset, not only where its nodes are. A sheet that freezes where it
// touches falls until some of it has frozen: R lets those nodes go. The
// camera and the frames are the program's (resetCamera, fallFrames).
const FALL_FRAMES = cases?.fallFrames;
// A picture differs from another in more pixels than this when the cloth
// moved; the same pictures differ in none (a little room for the odd edge).
const MOVED_PIXELS = 1000;
const SAME_PIXELS = 20;
const CHANNEL_TOLERANCE = 16;

async function resetKey(browser, site) {
  const page = await openOnDemand(browser, site, { camera: cases.resetCamera, seed: SEED });
  const atStart = await page.picture();
  await page.runFrames(FALL_FRAMES);
  const fallen = await page.picture();
  const moved = fallen.differingPixels(atStart, CHANNEL_TOLERANCE);
  check(moved > MOVED_PIXELS, `after ${FALL_FRAMES} frames only ${moved} pixels differ from the start: the cloth hardly moved`);

  // R held for three frames; the frame after its release and one more: two
  // frames from rest, as at the start.
  await page.holdKeysFor(['r'], 3);
  await page.runFrames(1);
  const afterReset = atStart.differingPixels(await page.picture(), CHANNEL_TOLERANCE);
  check(afterReset <= SAME_PIXELS, `after R ${afterReset} pixels differ from the sheet at rest at the start`);

  await page.runFrames(FALL_FRAMES);
  const fallsAgain = fallen.differingPixels(await page.picture(), CHANNEL_TOLERANCE);
  check(fallsAgain <= SAME_PIXELS,
    `${FALL_FRAMES} frames after R ${fallsAgain} pixels differ from ${FALL_FRAMES} frames after the start`);
  page.noPageErrors();
}

// B: the pins let go of the sheet and take it again. Each time the sheet is
// reset and let fall; then either the pinned nodes are still where the pins
// hold them, the sheet hanging from them, or nothing of the sheet is left
// there. B is held for four frames, as a user holds a key: it acts once.
const PIN_FRAMES = 100;
const PIN_PRESSES = [
  { presses: 0, held: true },
  { presses: 1, held: false },
  { presses: 1, held: true },
];

// A lying sheet: the eye level with the sheet at rest, in front of
// it: the sheet at rest is a line across the view, and the room's top edge
// runs along it. Once the sheet falls, only where a pin holds it does any of
// it stay just below that line: the lines of the sheet running down from the
// pinned node.
function sheetBelowPins(camera) {
  return (picture) => scene.pins.map((pin) => {
    const [x, y] = camera.project(scene.restNode(...pin));
    return picture.count(scene.cloth, Math.round(x) - 8, Math.round(y) + 3, Math.round(x) + 9, Math.round(y) + 15);
  });
}

// An upright sheet: the curtain from the front; the red cube on a pinned
// node is where the pin holds it, or gone from there.
function markersAtPins(camera) {
  return (picture) => scene.pins.map((pin) => {
    const [x, y] = scene.restNode(...pin);
    const [px, py] = camera.project([x, y, scene.pinnedZ]);
    return picture.count(scene.cloth, Math.round(px) - 3, Math.round(py) - 3, Math.round(px) + 4, Math.round(py) + 4);
  });
}

async function pinKey(browser, site) {
  // Straight in front of the sheet's middle (x 0.1), a little farther away
  // than the sheet is wide, so that both pins are in view.
  const [, restY, frontZ] = scene.restNode(0, scene.lastNode);
  const camera = scene.upright
    ? new Camera(0, 0, [0.1, 0, 4])
    : new Camera(0, 0, [0.1, restY, frontZ + 1.1 * 0.2 * scene.lastNode]);
  const atPins = scene.upright ? markersAtPins(camera) : sheetBelowPins(camera);
  const page = await openOnDemand(browser, site, { camera: camera.replay, seed: SEED });
  for (const [step, { presses, held }] of PIN_PRESSES.entries()) {
    for (let press = 0; press < presses; press += 1) await page.holdKeysFor(['b'], 4);
    await reset(page);
    await page.runFrames(PIN_FRAMES);
    const found = atPins(await page.picture());
    const told = `after ${PIN_PRESSES.slice(0, step + 1).reduce((sum, each) => sum + each.presses, 0)} presses of B ` +
      `and R, ${PIN_FRAMES} frames on, the pinned nodes' places show ${found.join(' and ')} pixels of the sheet`;
    if (held) check(found.every((count) => count >= 3), `${told}: the pins do not hold it`);
    else check(found.every((count) => count === 0), `${told}: the pins did not let go`);
  }
  page.noPageErrors();
}

// The ball keys (the programs with a ball): from the start, where the eye is inside the
// ball, T puts the ball in front, in the middle of the room; then each key
// moves it by its step a pass along its axis, and it shows there from the
// start camera; T puts it back. R is held throughout, keeping the sheet at
// rest high above the ball.
const BALL_STEPS = [
  { key: 'l', frames: 10, says: 'along +x', move: X },
  { key: 'j', frames: 10, says: 'along -x', move: negated(X) },
  { key: 'p', frames: 10, says: 'up', move: Y },
  { key: 'o', frames: 10, says: 'down', move: negated(Y) },
  { key: 'i', frames: 30, says: 'along +z, towards the eye', move: Z, nears: true },
  { key: 'k', frames: 30, says: 'along -z', move: negated(Z), nears: true },
  { key: 'l', frames: 10, says: 'along +x', move: X },
];

async function ballKeys(browser, site) {
  const { ball } = scene;
  const camera = new Camera(0, 0, [0, 0, 0]);
  const page = await openOnDemand(browser, site, null);
  await page.page.keyboard.down('r');
  await page.runFrames(1);
  const inside = (await page.picture()).count(ball.inside);
  check(inside > 0.9 * WIDTH * HEIGHT, `at the start only ${inside} pixels show the inside of the ball around the eye`);

  // In front, in the middle of the view: a disc of the apparent size of a
  // ball of radius 1 there (its outline drawn with so many sides falls a
  // few hundredths short of the circle's area).
  await page.holdKeysFor(['t'], 1);
  const inFront = seen(await page.picture(), ball.colour, 'the ball', 'after T');
  const discArea = Math.PI * apparentArea(1, camera.distanceTo(ball.atT));
  check(Math.hypot(inFront.x - WIDTH / 2, inFront.y - HEIGHT / 2) <= SHIFT_PIXELS &&
    Math.abs(inFront.size / discArea - 1) <= 2 * AREA_SHARE,
  `after T the ball covers ${inFront.size} pixels around ${format([inFront.x, inFront.y])}, ` +
    `not about ${discArea.toFixed(0)} in the middle, where T puts it`);

  let [before, centre] = [inFront, ball.atT];
  for (const step of BALL_STEPS) {
    await page.holdKeysFor([step.key], step.frames);
    const after = seen(await page.picture(), ball.colour, 'the ball', `after ${step.key}`);
    const moved = centre.map((value, axis) => value + step.frames * ball.step * step.move[axis]);
    expectShown(before, after, { camera, centre }, { camera, centre: moved }, { radius: 1, nears: step.nears },
      `the ball after ${step.key} held for ${step.frames} frames (${step.says})`);
    [before, centre] = [after, moved];
  }
  // T again: back where T put it first.
  await page.holdKeysFor(['t'], 1);
  const back = seen(await page.picture(), ball.colour, 'the ball', 'after T again');
  expectShown(inFront, back, { camera, centre: ball.atT }, { camera, centre: ball.atT }, { radius: 1, nears: true },
    'the ball after T again, against after the first T');
  await page.page.keyboard.up('r');
  page.noPageErrors();
}

// The node keys: each held for a few frames from the sheet at rest, seen
// from close to its node, against the control. The node has left its place
// and the sheet around it moved the way the key moves it; or, where the node
// lies on a frozen edge, nothing of the curtain moved beyond a nudge.
// With the pins let go, the keys that act only while the pins hold change
// nothing at all.
const NODE_FRAMES = 5;
// A key's doing: at least this many pixels of the cloth in new places and as
// many gone, their centres farther apart along the way the node moved than
// across it, and by more than the rounding of a line to pixels. Nothing but
// the key tells the two pictures apart, so even a lying sheet's edge node (1, 0),
// which its springs hold close in the sheet's plane and which H and F move
// by only a few pixels, shows the way it went.
const NODE_PIXELS = 5;
const NODE_SHIFT = 2;
// Within this many pixels of where a node shows in the control meet the
// lines of the sheet that run from it, or lies its red cube: a node the key
// moved has left some of that place.
const NODE_REACH = 8;
// How far a curtain's red cubes moved is measured up to this many pixels. Its
// frozen node (1, 0), which its neighbours' springs feel displaced while
// the key is down, nudges their cubes by no more than the second.
const MOVE_SEARCH = 30;
const NUDGE = 3;
// By node, the way each key moves it in the scene (the program's nodeKeys);
// null: no lasting move.

// Where a move of a node is seen best: across the lines of the sheet that
// run from it, which move with it, and not along the room's edges, which
// stay. An upright curtain from in front, where the node's red cube shows;
// the lying sheets from the side for a move up or down (the sheet's lines
// along z then run across the view) and from straight above for one along x.
function nodeCamera(at, move) {
  const away = scene.upright ? [0, 0.5, 2.5] : move && move[1] === 0 ? [0, 2, 0] : [Math.sign(at[0]) * 2, 0.5, 0];
  return Camera.lookingAt(at.map((value, axis) => value + away[axis]), at);
}

// How far the cloth moved where it shows in one picture and not in `other`
// (`found`, of pixelsNotIn): for each such pixel, how far it lies from the
// cloth in `other`.
function movedBy(found, other) {
  return found.pixels.map(([x, y]) => {
    let nearest = MOVE_SEARCH;
    for (let dy = -MOVE_SEARCH; dy <= MOVE_SEARCH; dy += 1) {
      for (let dx = -MOVE_SEARCH; dx <= MOVE_SEARCH; dx += 1) {
        const [ox, oy] = [x + dx, y + dy];
        if (ox < 0 || ox >= WIDTH || oy < 0 || oy >= HEIGHT || !scene.cloth(...other.pixel(ox, oy))) continue;
        nearest = Math.min(nearest, Math.hypot(dx, dy));
      }
    }
    return { x, y, by: nearest };
  });
}

function expectNodeMove(withKey, control, camera, node, move, what) {
  const appeared = pixelsNotIn(withKey, control, scene.cloth);
  const vanished = pixelsNotIn(control, withKey, scene.cloth);
  const told = `${what}: ${appeared.count} pixels of the cloth in new places, ${vanished.count} gone`;
  if (move === null) {
    const moved = [...movedBy(appeared, control), ...movedBy(vanished, withKey)];
    const most = Math.max(0, ...moved.map(({ by }) => by));
    check(most <= NUDGE, `${told}, some ${most.toFixed(1)} pixels from where the cloth is without the key: a node moved`);
    return;
  }
  if (move.every((value) => value === 0)) {
    check(appeared.count + vanished.count === 0, `${told}, where the picture should be the same as without the key`);
    return;
  }
  check(appeared.count >= NODE_PIXELS && vanished.count >= NODE_PIXELS, `${told}: the node did not move`);

  const at = scene.restNode(...node);
  const from = camera.project(at);
  const left = vanished.pixels.filter(([x, y]) => Math.hypot(x - from[0], y - from[1]) <= NODE_REACH).length;
  check(left > 0, `${told}, none of them where the node was: another node moved`);

  // The way the node's move shows on the screen.
  const to = camera.project(at.map((value, axis) => value + 0.01 * move[axis]));
  const length = Math.hypot(to[0] - from[0], to[1] - from[1]);
  const toward = [(to[0] - from[0]) / length, (to[1] - from[1]) / length];
  const shift = [appeared.at[0] - vanished.at[0], appeared.at[1] - vanished.at[1]];
  const along = shift[0] * toward[0] + shift[1] * toward[1];
  const across = Math.abs(shift[0] * toward[1] - shift[1] * toward[0]);
  check(along >= NODE_SHIFT && along > across,
    `${told}, moved by ${format(shift)} pixels, where the node's move shows along ${format(toward)}`);
}

async function nodeKeys(browser, site) {
  for (const { node, whilePinned = {}, always = {} } of cases.nodeKeys) {
    const at = scene.restNode(...node);
    const moves = { ...whilePinned, ...always };
    // The keys by the camera that shows their move.
    const byCamera = new Map();
    for (const [key, move] of Object.entries(moves)) {
      const camera = nodeCamera(at, move);
      const name = camera.replay.join(',');
      if (!byCamera.has(name)) byCamera.set(name, { camera, keys: [] });
      byCamera.get(name).keys.push(key);
    }
    for (const { camera, keys } of byCamera.values()) {
      const page = await openOnDemand(browser, site, { camera: camera.replay, seed: SEED });
      for (const pinned of [true, false]) {
        if (!pinned) await page.holdKeysFor(['b'], 4);
        await reset(page);
        await page.holdKeysFor([], NODE_FRAMES);
        const control = await page.picture();
        for (const key of keys) {
          await reset(page);
          await page.holdKeysFor([key], NODE_FRAMES);
          const move = key in whilePinned && !pinned ? [0, 0, 0] : moves[key];
          expectNodeMove(await page.picture(), control, camera, node, move,
            `node (${node.join(', ')}) after ${key.toUpperCase()} held for ${NODE_FRAMES} frames from rest, ` +
            `${pinned ? 'pinned' : 'the pins let go'}`);
        }
      }
      page.noPageErrors();
      await page.page.close();
    }
  }
}

const SCENARIOS = {
  camera_keys: cameraKeys,
  reset_key: resetKey,
  pin_key: pinKey,
  ball_keys: ballKeys,
  node_keys: nodeKeys,
};

if (!scene || !SCENARIOS[scenarioName] || (scenarioName === 'ball_keys' && !scene.ball)) {
  const withBall = [];
  for (const name of programNames()) if ((await programCases(name)).scene.ball) withBall.push(name);
  console.error(`usage: key_tests.mjs SITE_FOLDER ${programNames().join('|')} ${Object.keys(SCENARIOS).join('|')} ` +
    `(ball_keys: ${withBall.join(', ')})`);
  process.exit(2);
}
process.exit(await runScenario(siteFolder, (browser, site) => SCENARIOS[scenarioName](browser, site)));
