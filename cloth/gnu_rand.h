#pragma once
// The pseudo-random generator of the GNU C library's rand(), the desktop's
// C library, written out so that a build on another C library (the browser's)
// draws the same numbers from the same seed: a program's random pushes, and
// so its cloth, then come out the same to the bit in both.
//
// It is an additive lagged Fibonacci generator over 31 words with a lag of 3:
// the seed fills the words through the multiplicative congruential
// generator 16807 x mod (2^31 - 1), the first 310 results are thrown away,
// and each result is the sum of two words, kept as the new word, shifted
// right by one.

// Starts the sequence again from `seed`, as srand(seed) does; seed 0 is
// taken as 1.
void gnuSrand(unsigned seed);

// The next number of the sequence, 0 to 2^31 - 1, as rand() gives it.
int gnuRand();
