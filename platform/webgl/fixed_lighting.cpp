#include "platform/webgl/fixed_lighting.h"

#include <algorithm>
#include <cmath>

namespace {

float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The unit vector along v; the zero vector stays zero (a vertex exactly at
// the light has no direction to it, and then takes no diffuse light).
Vector3 unit(const Vector3& v) {
    const float length = std::sqrt(dot(v, v));
    if (length == 0) return {0, 0, 0};
    const float inverse = 1 / length;
    return {v.x * inverse, v.y * inverse, v.z * inverse};
}

// A point in three dimensions: divided by its w, unless w is 1, as it is
// for every vertex and light of the programs (the division would change
// nothing, and it is the slowest step of the lighting).
Vector3 point(const Vector4& p) {
    if (p.w == 1) return {p.x, p.y, p.z};
    return {p.x / p.w, p.y / p.w, p.z / p.w};
}

// The direction from the vertex to the light, before normalising.
Vector3 towardsLight(const Vector4& vertex, const Vector4& light) {
    if (light.w == 0) return {light.x, light.y, light.z};
    const Vector3 lightPoint = point(light);
    if (vertex.w == 0) return {-vertex.x, -vertex.y, -vertex.z};
    const Vector3 vertexPoint = point(vertex);
    return {lightPoint.x - vertexPoint.x, lightPoint.y - vertexPoint.y,
            lightPoint.z - vertexPoint.z};
}

float clampUnit(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

Light defaultLight0() { return {{0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 0}}; }

Colour litColour(const Vector4& eyePosition, const Vector3& eyeNormal, const Light* light,
                 const Material& material, const Colour& sceneAmbient) {
    float r = material.emission.r + material.ambient.r * sceneAmbient.r;
    float g = material.emission.g + material.ambient.g * sceneAmbient.g;
    float b = material.emission.b + material.ambient.b * sceneAmbient.b;
    if (light != nullptr) {
        const Vector3 toLight = unit(towardsLight(eyePosition, light->eyePosition));
        const float diffuse = dot(eyeNormal, toLight);
        const float lambert = std::max(diffuse, 0.0f);
        r +=
            light->ambient.r * material.ambient.r + lambert * light->diffuse.r * material.diffuse.r;
        g +=
            light->ambient.g * material.ambient.g + lambert * light->diffuse.g * material.diffuse.g;
        b +=
            light->ambient.b * material.ambient.b + lambert * light->diffuse.b * material.diffuse.b;
        // The default material has no specular colour: the highlight, a
        // square root and a power per vertex, is worked out only where it
        // can show.
        const bool shiny =
            material.specular.r != 0 || material.specular.g != 0 || material.specular.b != 0;
        if (lambert > 0 && shiny) {
            const Vector3 halfway = unit({toLight.x, toLight.y, toLight.z + 1});
            const float specular = static_cast<float>(
                std::pow(std::max(dot(eyeNormal, halfway), 0.0f), material.shininess));
            r += specular * light->specular.r * material.specular.r;
            g += specular * light->specular.g * material.specular.g;
            b += specular * light->specular.b * material.specular.b;
        }
    }
    return {clampUnit(r), clampUnit(g), clampUnit(b), clampUnit(material.diffuse.a)};
}
