// This program's cases in the browser tests (tests/web/): its scene as
// key_tests.mjs describes a scene, the camera and frames of its reset test,
// the ways its node keys move their nodes, and its picture.
import { X, Y, isPureRed, negated } from '../../web/browser_scene.mjs';

export const scene = {
  restNode: (row, column) => [0.2 * row - 1.4, 0.2 * column - 1.5, -3],
  lastNode: 15,
  pins: [[11, 15], [4, 15]],
  // Upright, facing +z: seen from the front, not along a lying sheet.
  upright: true,
  // The pins hold their nodes 0.225 behind the sheet.
  pinnedZ: -3.225,
  // The red cubes on the nodes.
  cloth: isPureRed,
  // Seen from close, steeply from above: the sheet's red cubes out of view.
  watched: { what: 'the marker cube', centre: [0, -1.4, 0], radius: 0, from: [0, 3, 2], colour: isPureRed },
};

// The curtain falls until some of it has frozen on the floor.
export const resetCamera = [10, 0, 0, 0, -3.5];
export const fallFrames = 300;

export const nodeKeys = [
  { node: [15, 15], whilePinned: { i: Y, k: negated(Y), l: X, j: negated(X) } },
  // On the frozen bottom edge: each frame puts it back.
  { node: [1, 0], always: { t: null, h: null, f: null, g: null } },
];

// The frames and camera of the README's desktop picture.
export const picture = { frames: 300, camera: [10, 0, 0, 0, -3.5] };
