#pragma once
// The standard library's generator, as the random push of drapeD uses it.

// Seeds rand() with the calendar time in seconds: two resets within the same
// second give the same sequence.
void seedRandom();

// rand() modulo n, for n > 0: an int from 0 to n - 1.
int randomBelow(int n);
