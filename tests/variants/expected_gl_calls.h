#pragma once
// The GL calls a program must make from a new render window through its
// first two frames, written down from what the program must draw, never
// recorded from it. Compiled for every program against its tables
// (tests/variants/<program>/expected_values.h and expected_frame.h).
//
// The sequence is: the viewport and projection of a new 640 x 480 window,
// initScene's GL state, then frames 1 and 2, with everything as a program
// starts (startAsAProgramDoes). The cloth in each frame is drawn from where
// that frame's step leaves it, which the cloth's own tests hold bit for bit;
// here the drawing is what is held.
//
// List names are held as GL hands them out: a new context gives the lowest
// unused names from 1, so the shapes get 1, 2, 3, ... in the order they are
// first drawn (GlCallScript).

#include <string>
#include <vector>

#include "cloth/cloth_node.h"

// The seed that rand() is given at every initScene while the calls are
// traced, so that random pushes come out the same in every run: 1
// gives two different pushes, neither of them 0, in frames 1 and 2.
inline constexpr unsigned glCallTraceSeed = 1;

// Every node's position, as a frame leaves the cloth.
class ClothPositions {
public:
    ClothPositions();  // from clothGrid as it is now
    const ClothVector& at(int nodeRow, int nodeColumn) const;

private:
    std::vector<ClothVector> positions_;
};

struct FirstFrames {
    ClothPositions first;
    ClothPositions second;
};

// What a program has at start and keeps through a new render window: the
// camera unturned at the origin, pinning on, the ball (where there is one) at the
// origin; and rand() seeded with glCallTraceSeed at every initScene.
void startAsAProgramDoes();

// The cloth after frames 1 and 2 from rest, as startAsAProgramDoes leaves
// everything: two steps of the cloth alone, with no GL.
FirstFrames clothOfFirstFrames();

// The whole sequence, as trace text (platform/gl_call_trace.h).
std::string expectedGlCalls(const FirstFrames& cloth);
