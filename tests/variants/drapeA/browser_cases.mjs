// This program's cases in the browser tests (tests/web/): its scene as
// key_tests.mjs describes a scene, the camera and frames of its reset test,
// the ways its node keys move their nodes, and its picture.
import { Y, isDarkGrey, isLit, isLitLine, lyingSheet, negated } from '../../web/browser_scene.mjs';

export const scene = {
  restNode: lyingSheet(45),
  lastNode: 45,
  pins: [[40, 45], [5, 45]],
  cloth: isLitLine,
  // T puts the ball in front, P lifts it clear of the table, which would
  // hide its lower half from above.
  watched: { what: 'the ball', keys: '1 tap T\n2 down P\n72 up P\n', placed: 72, centre: [0, 2.1, -9], radius: 1, colour: isDarkGrey },
  ball: { colour: isDarkGrey, inside: isLit, step: 0.03, atT: [0, 0, -9] },
};

export const resetCamera = [20, 0, 0, -3, 2];
export const fallFrames = 150;

export const nodeKeys = [{ node: [1, 0], always: { g: negated(Y) } }];

// The frames and camera of the README's desktop picture.
export const picture = { frames: 300, camera: [20, 0, 0, -3, 2] };
