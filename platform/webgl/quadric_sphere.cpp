/*
 * Generates a sphere's vertices and normals and submits them as GL commands, as GLU would.
 * spherePoint turns a (slice, ring) grid index into a position and unit normal, forcing exact
 * values at the poles and the seam. drawSphere walks the grid from the +z pole to the -z pole: a
 * fan, then a quad strip per inner stack, then a fan. Each begin is paired with an end.
 */
#include "platform/webgl/quadric_sphere.h"

#include <cmath>
#include <numbers>

#include "platform/webgl/gl_commands.h"

namespace {

// The normal goes first because GL attaches the current normal to the next vertex.
void sendPoint(GlLayerContext& context, const SpherePoint& point, bool normals) {
    if (normals) {
        GlCommand normal(CommandKind::normal);
        normal.f[0] = point.normal.x;
        normal.f[1] = point.normal.y;
        normal.f[2] = point.normal.z;
        submit(context, normal);
    }
    GlCommand vertex(CommandKind::vertex);
    vertex.f[0] = point.position.x;
    vertex.f[1] = point.position.y;
    vertex.f[2] = point.position.z;
    submit(context, vertex);
}

void beginPrimitive(GlLayerContext& context, unsigned mode) {
    GlCommand begin(CommandKind::begin);
    begin.a = mode;
    submit(context, begin);
}

void endPrimitive(GlLayerContext& context) { submit(context, GlCommand(CommandKind::end)); }

}  // namespace

SpherePoint spherePoint(double radius, int slice, int slices, int ring, int stacks) {
    // The seam slice == slices wraps to 0, so it reproduces slice 0's bits.
    const int around = slice % slices;
    const double theta = 2 * std::numbers::pi * around / slices;
    const double phi = std::numbers::pi * ring / stacks;
    // sin(pi) and cos(pi) in double are not exactly 0 and -1, so both poles are fixed to exact
    // values.
    const double sinPhi = ring == 0 || ring == stacks ? 0.0 : std::sin(phi);
    const double cosPhi = ring == 0 ? 1.0 : ring == stacks ? -1.0 : std::cos(phi);
    // Slice 0 takes exact (1, 0) rather than trusting cos(0) and sin(0).
    const double cosTheta = around == 0 ? 1.0 : std::cos(theta);
    const double sinTheta = around == 0 ? 0.0 : std::sin(theta);
    const double nx = sinPhi * cosTheta;
    const double ny = sinPhi * sinTheta;
    const double nz = cosPhi;
    return {{static_cast<float>(radius * nx), static_cast<float>(radius * ny),
             static_cast<float>(radius * nz)},
            {static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)}};
}

void drawSphere(GlLayerContext& context, double radius, int slices, int stacks, bool normals) {
    // Returning before any begin means no unmatched begin or end is issued.
    if (slices < 2 || stacks < 2) return;

    // The cap around +z: the pole, then ring 1 counter-clockwise seen from +z.
    beginPrimitive(context, GL_TRIANGLE_FAN);
    sendPoint(context, spherePoint(radius, 0, slices, 0, stacks), normals);
    // Slices 0..slices repeat the first ring point at the end, closing the fan; e.g. 4 slices send
    // the pole and 5 ring points, giving 4 triangles.
    for (int slice = 0; slice <= slices; ++slice)
        sendPoint(context, spherePoint(radius, slice, slices, 1, stacks), normals);
    endPrimitive(context);

    // Each stack between: its upper and lower ring, slice by slice.
    for (int ring = 1; ring + 1 < stacks; ++ring) {
        // With stacks == 2 this loop does not run and the two caps meet at ring 1.
        beginPrimitive(context, GL_QUAD_STRIP);
        for (int slice = 0; slice <= slices; ++slice) {
            sendPoint(context, spherePoint(radius, slice, slices, ring, stacks), normals);
            // Upper then lower point per slice, so each quad of the strip spans one slice between
            // rings ring and ring + 1.
            sendPoint(context, spherePoint(radius, slice, slices, ring + 1, stacks), normals);
        }
        endPrimitive(context);
    }

    // The cap around -z: the pole, then the last ring the other way round,
    // so that these faces too run counter-clockwise seen from outside.
    beginPrimitive(context, GL_TRIANGLE_FAN);
    sendPoint(context, spherePoint(radius, 0, slices, stacks, stacks), normals);
    // Slices run from slices down to 0 here, the reverse of the +z cap.
    for (int slice = slices; slice >= 0; --slice) {
        sendPoint(context, spherePoint(radius, slice, slices, stacks - 1, stacks), normals);
    }
    endPrimitive(context);
}
