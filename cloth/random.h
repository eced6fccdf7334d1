#pragma once
// The standard library's generator, as a program's random push uses it.

// Seeds rand() with the calendar time in seconds: two resets within the same
// second give the same sequence. Once fixRandomSeed has been called it seeds
// with that number instead, so that a run can be replayed exactly.
void seedRandom();

// Makes every later seedRandom use `seed` in place of the clock. Only tools
// that must draw the same frames every time call it (drape-capture --seed);
// the programs never do, so they keep seeding from the clock.
void fixRandomSeed(unsigned seed);

// rand() modulo n, for n > 0: an int from 0 to n - 1.
int randomBelow(int n);
