#include "render/shapes.h"

#include <GL/glu.h>

#include <new>
#include <utility>

ShapeCacheEntry* shapeCache[shapeKindCount];

namespace {

ShapeCacheEntry*& cacheHead(ShapeKind kind) { return shapeCache[static_cast<int>(kind)]; }

// Replays the list recorded for these sizes, if there is one.
bool replayShape(ShapeKind kind, const double* sizes, int count) {
    const unsigned int list = findShapeList(kind, sizes, count);
    if (list == 0) return false;
    glCallList(list);
    return true;
}

// Makes a cache entry, with its own copy of the sizes, for a shape about to be
// recorded. Returns its list name, or 0 when memory or a list name is short:
// the caller then draws the shape uncached, and a later call tries again.
unsigned int cacheNewShape(ShapeKind kind, const double* sizes, int count) {
    double* parameters = new (std::nothrow) double[count];
    if (parameters == nullptr) return 0;
    for (int i = 0; i < count; ++i) parameters[i] = sizes[i];
    const unsigned int list = addShapeList(kind, parameters, count);
    if (list == 0) delete[] parameters;
    return list;
}

// Deletes the kind's newest entry, its parameters and its list (in the
// current context, which recorded it).
void forgetNewestShape(ShapeCacheEntry*& head) {
    ShapeCacheEntry* entry = head;
    head = entry->next;
    glDeleteLists(entry->listName, 1);
    delete[] entry->parameters;
    delete entry;
}

// Corner numbering: bit 2 picks x1 over x0; corners 0..3 and 4..7 run
// (y0 z0), (y0 z1), (y1 z1), (y1 z0).
constexpr int boxFaceCorners[6][4] = {
    {0, 1, 2, 3},  // -x
    {3, 2, 6, 7},  // +y
    {7, 6, 5, 4},  // +x
    {4, 5, 1, 0},  // -y
    {5, 6, 2, 1},  // +z
    {7, 4, 0, 3},  // -z
};
constexpr double boxFaceNormals[6][3] = {
    // clang-format off
    {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
    // clang-format on
};

}  // namespace

bool sameParameters(const double* a, const double* b, int count) {
    for (int i = 0; i < count; ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

unsigned int findShapeList(ShapeKind kind, const double* parameters, int count) {
    for (const ShapeCacheEntry* entry = cacheHead(kind); entry != nullptr; entry = entry->next) {
        if (sameParameters(entry->parameters, parameters, count)) return entry->listName;
    }
    return 0;
}

unsigned int addShapeList(ShapeKind kind, double* parameters, int count) {
    ShapeCacheEntry* entry = new (std::nothrow) ShapeCacheEntry;
    if (entry == nullptr) return 0;
    entry->listName = glGenLists(1);
    if (entry->listName == 0) {
        delete entry;
        return 0;
    }
    entry->parameterCount = count;
    entry->parameters = parameters;
    entry->next = cacheHead(kind);
    cacheHead(kind) = entry;
    return entry->listName;
}

void drawBox(double x0, double x1, double y0, double y1, double z0, double z1, GLenum type) {
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    if (z0 > z1) std::swap(z0, z1);
    const double corners[8][3] = {
        // clang-format off
        {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0},
        {x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0},
        // clang-format on
    };
    for (int face = 0; face < 6; ++face) {
        glBegin(type);
        for (int corner : boxFaceCorners[face]) {
            glNormal3dv(boxFaceNormals[face]);
            glVertex3dv(corners[corner]);
        }
        glEnd();
    }
}

void solidSphere(double radius) {
    const double sizes[1] = {radius};
    if (replayShape(ShapeKind::solidSphere, sizes, 1)) return;

    const unsigned int list = cacheNewShape(ShapeKind::solidSphere, sizes, 1);
    if (list != 0) glNewList(list, GL_COMPILE_AND_EXECUTE);
    // All of the sphere's calls, the quadric's too, go between glNewList and
    // glEndList, in the order the GL call tests hold every GL layer to.
    GLUquadric* quadric = gluNewQuadric();
    if (quadric != nullptr) {
        gluQuadricDrawStyle(quadric, GLU_FILL);
        gluQuadricNormals(quadric, GLU_SMOOTH);
        gluSphere(quadric, radius, 16, 16);
    }
    if (list != 0) glEndList();

    if (quadric != nullptr) {
        // The list holds the geometry itself; the quadric is not needed again.
        gluDeleteQuadric(quadric);
    } else if (list != 0) {
        // Without a quadric nothing was drawn, and the list is empty: rather
        // than replay that for good, the entry goes, and the next call tries
        // again.
        forgetNewestShape(cacheHead(ShapeKind::solidSphere));
    }
}

void solidBox(double width, double height, double depth) {
    const double sizes[3] = {width, height, depth};
    if (replayShape(ShapeKind::solidBox, sizes, 3)) return;

    const unsigned int list = cacheNewShape(ShapeKind::solidBox, sizes, 3);
    if (list != 0) glNewList(list, GL_COMPILE_AND_EXECUTE);
    drawBox(-0.5 * width, 0.5 * width, -0.5 * height, 0.5 * height, -0.5 * depth, 0.5 * depth,
            GL_QUADS);
    if (list != 0) glEndList();
}

void forgetShapeCache() {
    for (ShapeCacheEntry*& head : shapeCache) {
        while (head != nullptr) forgetNewestShape(head);
    }
}
