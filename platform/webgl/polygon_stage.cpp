#include "platform/webgl/polygon_stage.h"

#include <GL/gl.h>

namespace {

// How far in front of w = 0 the second plane lies. A perspective projection
// never reaches it (its near plane has w = zNear); it only keeps the divide
// by w away from zero and from a change of sign under other projections.
constexpr float minimumW = 1e-6f;

struct Plane {
    // Signed distance: >= 0 inside.
    float (*distance)(const Vector4& p);
};

float nearDistance(const Vector4& p) { return p.z + p.w; }
float wDistance(const Vector4& p) { return p.w - minimumW; }

constexpr Plane planes[] = {{nearDistance}, {wDistance}};

float mix(float inside, float outside, float t) { return inside + t * (outside - inside); }

// The point where the edge between `inside` and `outside` meets the plane.
ClipVertex crossing(const ClipVertex& inside, const ClipVertex& outside, float insideDistance,
                    float outsideDistance) {
    const float t = insideDistance / (insideDistance - outsideDistance);
    const Vector4& a = inside.position;
    const Vector4& b = outside.position;
    const Colour& p = inside.colour;
    const Colour& q = outside.colour;
    return {{mix(a.x, b.x, t), mix(a.y, b.y, t), mix(a.z, b.z, t), mix(a.w, b.w, t)},
            {mix(p.r, q.r, t), mix(p.g, q.g, t), mix(p.b, q.b, t), mix(p.a, q.a, t)}};
}

// One plane: Sutherland and Hodgman's pass, keeping the edge flags. The
// edge from each output vertex keeps the flag of the input edge it lies on;
// the edge that runs along the plane is not drawn.
void clipAgainst(const Plane& plane, const ClippedPolygon& in, ClippedPolygon& out) {
    out.count = 0;
    if (in.count == 0) return;
    int previous = in.count - 1;
    float previousDistance = plane.distance(in.vertices[previous].position);
    for (int current = 0; current < in.count; ++current) {
        const float currentDistance = plane.distance(in.vertices[current].position);
        const bool previousInside = previousDistance >= 0;
        const bool currentInside = currentDistance >= 0;
        if (currentInside) {
            if (!previousInside) {
                out.vertices[out.count] = crossing(in.vertices[current], in.vertices[previous],
                                                   currentDistance, previousDistance);
                out.edgeDrawn[out.count++] = in.edgeDrawn[previous];
            }
            out.vertices[out.count] = in.vertices[current];
            out.edgeDrawn[out.count++] = in.edgeDrawn[current];
        } else if (previousInside) {
            out.vertices[out.count] = crossing(in.vertices[previous], in.vertices[current],
                                               previousDistance, currentDistance);
            out.edgeDrawn[out.count++] = false;
        }
        previous = current;
        previousDistance = currentDistance;
    }
}

bool allInside(const ClipVertex* vertices, int count) {
    for (int i = 0; i < count; ++i) {
        for (const Plane& plane : planes) {
            if (!(plane.distance(vertices[i].position) >= 0)) return false;
        }
    }
    return true;
}

}  // namespace

void clipPolygon(const ClipVertex* vertices, int count, ClippedPolygon& clipped) {
    clipped.count = count;
    for (int i = 0; i < count; ++i) {
        clipped.vertices[i] = vertices[i];
        clipped.edgeDrawn[i] = true;
    }
    if (allInside(vertices, count)) return;
    ClippedPolygon scratch;
    clipAgainst(planes[0], clipped, scratch);
    clipAgainst(planes[1], scratch, clipped);
}

double signedArea(const ClippedPolygon& polygon) {
    double area = 0;
    for (int i = 0; i < polygon.count; ++i) {
        const Vector4& a = polygon.vertices[i].position;
        const Vector4& b = polygon.vertices[(i + 1) % polygon.count].position;
        const double ax = double(a.x) / a.w, ay = double(a.y) / a.w;
        const double bx = double(b.x) / b.w, by = double(b.y) / b.w;
        area += ax * by - bx * ay;
    }
    return area;
}

void drawPolygon(const ClipVertex* vertices, int count, const PolygonModes& modes,
                 DrawBatch& batch) {
    ClippedPolygon polygon;
    clipPolygon(vertices, count, polygon);
    if (polygon.count < 3) return;
    // GL counts a polygon of zero area as back facing.
    const bool front = signedArea(polygon) > 0;
    const unsigned mode = front ? modes.front : modes.back;
    if (mode == GL_LINE) {
        for (int i = 0; i < polygon.count; ++i) {
            if (polygon.edgeDrawn[i])
                batch.addLine(polygon.vertices[i], polygon.vertices[(i + 1) % polygon.count]);
        }
        return;
    }
    for (int i = 1; i + 1 < polygon.count; ++i) {
        batch.addTriangle(polygon.vertices[0], polygon.vertices[i], polygon.vertices[i + 1]);
    }
}
