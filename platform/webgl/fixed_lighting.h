#pragma once
// GL's lighting equation for one light, worked out per vertex in eye
// coordinates, as GL 1.1 defines it for one-sided lighting with the viewer
// at infinity (GL_LIGHT_MODEL_LOCAL_VIEWER off), no attenuation, no spot and
// no colour material:
//
//   colour = emission + material ambient · scene ambient
//          + light ambient · material ambient
//          + max(n · L, 0) · light diffuse · material diffuse
//          + f · max(n · h, 0)^shininess · light specular · material specular
//
// where L is the unit vector from the vertex to the light (the light's own
// direction for a light at infinity), h the unit vector halfway between L
// and (0, 0, 1), and f is 1 when max(n · L, 0) is not zero, else 0: a face
// turned away from the light has no highlight. The normal n is
// used as it comes: GL_NORMALIZE is off, so a normal that is not of unit
// length scales the diffuse and specular terms. The result is clamped to
// [0, 1]; its alpha is the material's diffuse alpha.

#include "platform/webgl/matrix4.h"

struct Colour {
    float r, g, b, a;
};

struct Light {
    Colour ambient;
    Colour diffuse;
    Colour specular;
    // In eye coordinates: transformed by the modelview matrix current when
    // it was set. w = 0 puts the light at infinity in direction (x, y, z).
    Vector4 eyePosition;
};

// GL's defaults for light 0: black ambient, white diffuse and specular, at
// infinity behind the viewer, shining along -z.
Light defaultLight0();

struct Material {
    Colour ambient;
    Colour diffuse;
    Colour specular;
    Colour emission;
    float shininess;
};

// GL's default material: ambient 0.2, diffuse 0.8, no specular, no emission,
// shininess 0. The programs never change it.
inline constexpr Material defaultMaterial{// clang-format off
    {0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0};
// clang-format on

// GL's default scene ambient (GL_LIGHT_MODEL_AMBIENT).
inline constexpr Colour defaultSceneAmbient{0.2f, 0.2f, 0.2f, 1};

// The lit colour of a vertex at `eyePosition` (w included: a vertex at
// w = 0 lies at infinity) with the eye-space normal `eyeNormal`. `light` is
// null when light 0 is off: then only emission and scene ambient remain.
Colour litColour(const Vector4& eyePosition, const Vector3& eyeNormal, const Light* light,
                 const Material& material, const Colour& sceneAmbient);
