// This program's cases in the browser tests (tests/web/): its scene as
// key_tests.mjs describes a scene, the camera and frames of its reset test,
// the ways its node keys move their nodes, and its picture.
import { Y, isPureRed, isWhite, lyingSheet, negated } from '../../web/browser_scene.mjs';

export const scene = {
  restNode: lyingSheet(25),
  lastNode: 25,
  pins: [[20, 25], [5, 25]],
  cloth: isWhite,
  watched: { what: 'the ball', keys: '1 tap T\n2 down P\n64 up P\n', placed: 64, centre: [0, 1.0333, -5], radius: 1, colour: isPureRed },
  ball: { colour: isPureRed, inside: isPureRed, step: 0.0166667, atT: [0, 0, -5] },
};

export const resetCamera = [20, 0, 0, -2, -5];
export const fallFrames = 150;

export const nodeKeys = [{ node: [1, 0], always: { g: negated(Y) } }];

// The frames and camera of the README's desktop picture, with the ball
// lowered out of the way.
export const picture = { frames: 300, camera: [20, 0, 0, -2, -5], keys: 'docs/drapeD-ball-down.keys' };
