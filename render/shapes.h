#pragma once
// Solid shapes drawn through a display-list cache: the first call of a shape
// with a given size records its geometry into a list while drawing it, and
// every later call with the same size replays that list. The shapes draw at
// the origin of the current modelview matrix with whatever colour, lighting
// and polygon mode are current; placing and colouring are the caller's.
//
// Display lists belong to the GL context that recorded them: before that
// context is deleted, forgetShapeCache() must run while it is still current,
// so that the next context records its shapes afresh.

#include <GL/gl.h>

enum class ShapeKind {
    solidSphere,
    solidBox,
};
inline constexpr int shapeKindCount = 2;

// One recorded shape. The entry owns its parameter array.
struct ShapeCacheEntry {
    unsigned int listName;  // the display list holding the recorded shape
    ShapeCacheEntry* next;  // the next (older) entry of the same kind, or null
    int parameterCount;     // 1 for the sphere (radius), 3 for the box
    double* parameters;     // the sizes the list was recorded with
};

// One list head per kind, indexed by ShapeKind, newest entry first.
extern ShapeCacheEntry* shapeCache[shapeKindCount];

// A sphere of the given radius centred on the origin: 16 slices, 16 stacks,
// smooth normals.
void solidSphere(double radius);

// A box centred on the origin spanning -width/2..width/2 in x, -height/2..
// height/2 in y and -depth/2..depth/2 in z, one normal per face.
void solidBox(double width, double height, double depth);

// The list recorded for this kind with exactly these parameters (compared as
// doubles, `count` of them), or 0 when there is none.
unsigned int findShapeList(ShapeKind kind, const double* parameters, int count);

// Makes a new list name and a new entry at the front of the kind's list, and
// takes over `parameters` (a new[] array). Returns the list name, or 0 when no
// entry or no list name could be had; the array then stays the caller's.
unsigned int addShapeList(ShapeKind kind, double* parameters, int count);

// True when a[i] == b[i] exactly for every i below count; true for count <= 0.
bool sameParameters(const double* a, const double* b, int count);

// The six faces of the box between the two corners, each as one primitive of
// `type`, with its outward normal sent before every vertex and its corners
// counter-clockwise as seen from outside. The corner coordinates may come in
// either order.
void drawBox(double x0, double x1, double y0, double y1, double z0, double z1, GLenum type);

// Deletes every cached list (in the current context, which must be the one
// that recorded them) and frees every entry, so the cache is empty again.
void forgetShapeCache();
