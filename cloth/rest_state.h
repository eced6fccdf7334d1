#pragma once
// The cloth half of initScene: the sheet flat and motionless, every spring at
// its rest length. initScene (render/scene_setup.h) adds the GL state.

// Sets spacing, stiffness, damping and gravity, lays every node at its rest
// position with no velocity and no force sum (copying it into nextGrid), and
// measures every spring's rest length through the nine region passes.
// Leaves row and column at gridLast.
void layClothAtRest();
