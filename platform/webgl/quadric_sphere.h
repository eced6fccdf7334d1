#pragma once
// gluSphere's geometry: a sphere about the origin cut into `slices` around
// the z axis and `stacks` along it, like lines of longitude and latitude.
// Stack boundaries run from the pole at +z (ring 0) to the pole at -z (ring
// `stacks`); slice boundaries from the +x axis (slice 0) counter-clockwise
// seen from +z, slice `slices` being slice 0 again. Every face runs
// counter-clockwise seen from outside, so it is front facing there.

#include "platform/webgl/layer_context.h"
#include "platform/webgl/matrix4.h"

struct SpherePoint {
    Vector3 position;
    Vector3 normal;  // the unit outward normal, whatever the radius
};

// The point where ring `ring` meets slice boundary `slice`. The poles and
// the seam (slice == slices) are exact: the same bits as their neighbours
// elsewhere on the sphere, so the surface closes.
SpherePoint spherePoint(double radius, int slice, int slices, int ring, int stacks);

// Issues the sphere's GL commands in the context, as GLU would issue them
// to GL: compiled into the list under construction, executed, or both. A
// triangle fan around each pole and a quad strip for every stack between,
// each vertex with its outward normal before it unless `normals` is false.
// Fewer than 2 slices or 2 stacks give no sphere and draw nothing.
void drawSphere(GlLayerContext& context, double radius, int slices, int stacks, bool normals);
