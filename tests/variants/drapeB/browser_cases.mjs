// This program's cases in the browser tests (tests/web/): its scene as
// key_tests.mjs describes a scene, the camera and frames of its reset test,
// the ways its node keys move their nodes, and its picture.
import { X, Y, isPureRed, isWhite, lyingSheet, negated } from '../../web/browser_scene.mjs';

export const scene = {
  restNode: lyingSheet(25),
  lastNode: 25,
  pins: [[21, 25], [4, 25]],
  cloth: isWhite,
  watched: { what: 'the sphere', centre: [0, 0, -5], radius: 1, colour: isPureRed },
};

// The sheet falls until some of it has frozen on the sphere.
export const resetCamera = [20, 0, 0, -2, -3];
export const fallFrames = 300;

export const nodeKeys = [
  { node: [25, 25], whilePinned: { i: Y, k: negated(Y), l: X, j: negated(X) } },
  { node: [1, 0], always: { t: Y, h: X, f: negated(X), g: negated(Y) } },
];

// The frames and camera of the README's desktop picture.
export const picture = { frames: 300, camera: [20, 0, 0, -2, -3] };
