// What the programs' scenes are made of, for the browser tests and each
// program's own cases (tests/variants/<program>/browser_cases.mjs): the
// colours they are drawn in, the axes, and the lying sheet at rest.

import fs from 'node:fs';
import { isBlack, isWhite } from './harness.mjs';

export { isWhite };
export const isPureRed = (r, g, b) => r > 250 && g < 5 && b < 5;
// Lit surfaces are shades of grey: a ball lit from behind a dark one; the
// lines of a lit sheet bright ones.
export const isDarkGrey = (r, g, b) => r === g && g === b && r >= 5 && r < 90;
export const isLitLine = (r, g, b) => r === g && g === b && r > 100;
export const isLit = (r, g, b) => !isBlack(r, g, b);

export const X = [1, 0, 0];
export const Y = [0, 1, 0];
export const Z = [0, 0, 1];
export const negated = (axis) => axis.map((value) => -value);

// A sheet lying at rest, as drawn: flat, nodes 0.2 apart, at a height of
// half the sheet's width, from the middle of the room 0.1 towards +x and
// half its depth towards -z; rows along x, columns along z, `last` the last
// row and column.
export const lyingSheet = (last) => (row, column) =>
  [0.2 * (row - Math.floor(last / 2)), 0.1 * last, 0.2 * column - 0.3 * last];

// The programs' names, in order, from the [program.NAME] tables of
// packaging/programs.toml, the one list of the programs.
export function programNames() {
  const toml = fs.readFileSync(new URL('../../packaging/programs.toml', import.meta.url), 'utf8');
  return [...toml.matchAll(/^\[program\.([A-Za-z][A-Za-z0-9_]*)\]$/gm)].map((match) => match[1]);
}

// A program's own cases (tests/variants/<program>/browser_cases.mjs), or
// null for a name that is no program's.
export async function programCases(program) {
  if (!programNames().includes(program)) return null;
  return import(new URL(`../variants/${program}/browser_cases.mjs`, import.meta.url));
}
