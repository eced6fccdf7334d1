#pragma once
// A fingerprint of the cloth as a frame draws it: a 64-bit FNV-1a hash of
// the bits of every vertex the cloth's quads send, in the order they send
// them (column 0..gridLast-1 outer, row 0..gridLast-1 inner, the quad's four
// corners, each as x, y - heightOffset, z). Two builds that run the same
// simulation to the bit give the same number; a difference in any bit of any
// vertex changes it. drape-capture prints it, and so does the browser's page.

#include <cstdint>

// Reads clothGrid; leaves the shared loop counters alone.
std::uint64_t clothVertexHash();
