#pragma once
// Polygons from the vertex stage to the draw batch, as GL rasterises them:
// clipped on the near side, then judged front or back facing by the sign of
// their whole area in window coordinates (counter-clockwise is front), then
// filled or outlined as the polygon mode of that face says.
//
// The facing is decided over the whole polygon, never per triangle: a
// twisted or non-planar quad is one polygon whose facing is the sign of its
// summed area. It is decided after clipping, so that a polygon reaching
// behind the eye is judged by the part in front of it, where its window
// coordinates exist.
//
// Only the near plane (z >= -w) is clipped here, with a plane just in front
// of w = 0 for projections that are not perspective ones: that is all the
// facing needs, and the GPU clips the rest itself.
//
// An outlined polygon that the near plane cuts shows its own edges up to
// the cut, and no line along the cut. GL itself, as defined, counts an edge
// made by clipping as one to outline; the desktop's GL (Mesa) outlines
// none, and the layer draws as the desktop does, where flying into
// drapeC's curtain would otherwise draw a line across the window at every
// quad the eye passes through.

#include "platform/webgl/draw_batch.h"

// A vertex from the vertex stage: clip coordinates and final colour.
using ClipVertex = BatchVertex;

// The polygon modes GL_FRONT and GL_BACK (GL_FILL or GL_LINE each).
struct PolygonModes {
    unsigned front;
    unsigned back;
};

// The most vertices a polygon of the layer has: a quad.
inline constexpr int maxPolygonVertices = 4;

// A polygon after clipping: each of the two planes adds at most one vertex.
// edgeDrawn[i] tells whether the edge from vertex i to the next one is part
// of one of the polygon's own edges, which GL_LINE outlines, or the cut
// along the near plane, which it does not.
struct ClippedPolygon {
    ClipVertex vertices[maxPolygonVertices + 2];
    bool edgeDrawn[maxPolygonVertices + 2];
    int count;
};

// Clips the polygon (3 or 4 vertices) to the near side. Vertices on a plane
// count as inside. New vertices are interpolated from the inside end of
// their edge, so two polygons sharing an edge get the same new vertex.
void clipPolygon(const ClipVertex* vertices, int count, ClippedPolygon& clipped);

// Twice the polygon's signed area in normalised device coordinates, summed
// over all its edges; positive when its vertices run counter-clockwise.
// Window coordinates scale and shift these without changing the sign. Needs
// every w > 0, as clipping leaves them.
double signedArea(const ClippedPolygon& polygon);

// The whole stage for one polygon: clips it, and adds to `batch` nothing (all
// clipped away), its triangles (a fan from its first vertex) where its
// face is filled, or its own edges as lines where it is outlined.
void drawPolygon(const ClipVertex* vertices, int count, const PolygonModes& modes,
                 DrawBatch& batch);
