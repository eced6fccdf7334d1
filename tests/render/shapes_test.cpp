// The cached solid shapes on real GL: what the cache records and replays,
// what a replay draws, the box's faces, corners and normals, and the cache
// across a replaced context and when memory runs short.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

#include "render/shapes.h"
#include "tests/render/gl_fixture.h"

// Allocation failure on demand: the shapes allocate with non-throwing new,
// and these replacements fail the n-th next of them when
// allocationsUntilFailure is n (none when it is 0).
namespace {
int allocationsUntilFailure = 0;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (allocationsUntilFailure > 0 && --allocationsUntilFailure == 0) return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (allocationsUntilFailure > 0 && --allocationsUntilFailure == 0) return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

int entryCount(ShapeKind kind) {
    int count = 0;
    for (const ShapeCacheEntry* e = shapeCache[static_cast<int>(kind)]; e != nullptr; e = e->next)
        ++count;
    return count;
}

const ShapeCacheEntry* head(ShapeKind kind) { return shapeCache[static_cast<int>(kind)]; }

void drawShape(ShapeKind kind, const double* sizes) {
    if (kind == ShapeKind::solidSphere) {
        solidSphere(sizes[0]);
    } else {
        solidBox(sizes[0], sizes[1], sizes[2]);
    }
}

int parameterCountOf(ShapeKind kind) { return kind == ShapeKind::solidSphere ? 1 : 3; }

// ---------------------------------------------------------------------------
// What the cache holds after two calls.

struct CachePair {
    const char* what;
    ShapeKind firstKind;
    double first[3];
    ShapeKind secondKind;
    double second[3];
    bool oneEntry;  // the second call replays the first call's list
};

const double justAboveOne = std::nextafter(1.0, 2.0);

const CachePair cachePairs[] = {
    {"sphere twice", ShapeKind::solidSphere, {1.0}, ShapeKind::solidSphere, {1.0}, true},
    {"box twice",
     ShapeKind::solidBox,
     {0.45, 0.45, 0.45},
     ShapeKind::solidBox,
     {0.45, 0.45, 0.45},
     true},
    {"boxes of two sizes",
     ShapeKind::solidBox,
     {0.45, 0.45, 0.45},
     ShapeKind::solidBox,
     {9, 9, 9},
     false},
    {"radius a last bit apart",
     ShapeKind::solidSphere,
     {1.0},
     ShapeKind::solidSphere,
     {justAboveOne},
     false},
    {"depth a last bit apart",
     ShapeKind::solidBox,
     {1, 1, 1},
     ShapeKind::solidBox,
     {1, 1, justAboveOne},
     false},
    {"box and sphere of one size",
     ShapeKind::solidSphere,
     {1.0},
     ShapeKind::solidBox,
     {1.0, 1.0, 1.0},
     false},
};

class ShapeCacheTest : public GlTest, public ::testing::WithParamInterface<CachePair> {};

TEST_P(ShapeCacheTest, RecordsOnFirstCallAndReplaysEqualSizes) {
    const CachePair& c = GetParam();

    drawShape(c.firstKind, c.first);
    ASSERT_EQ(entryCount(c.firstKind), 1);
    const ShapeCacheEntry* first = head(c.firstKind);
    EXPECT_NE(first->listName, 0u);
    EXPECT_TRUE(glIsList(first->listName));
    ASSERT_EQ(first->parameterCount, parameterCountOf(c.firstKind));
    for (int i = 0; i < first->parameterCount; ++i) EXPECT_EQ(first->parameters[i], c.first[i]);
    EXPECT_EQ(findShapeList(c.firstKind, c.first, parameterCountOf(c.firstKind)), first->listName);

    drawShape(c.secondKind, c.second);
    const int total = entryCount(ShapeKind::solidSphere) + entryCount(ShapeKind::solidBox);
    if (c.oneEntry) {
        EXPECT_EQ(total, 1);
        EXPECT_EQ(head(c.secondKind), first);
        return;
    }
    EXPECT_EQ(total, 2);
    const ShapeCacheEntry* second = head(c.secondKind);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->listName, first->listName);
    EXPECT_TRUE(glIsList(second->listName));
    EXPECT_EQ(findShapeList(c.secondKind, c.second, parameterCountOf(c.secondKind)),
              second->listName);
    // Newest first within a kind; each kind has its own list.
    EXPECT_EQ(second->next, c.secondKind == c.firstKind ? first : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ShapeCacheTest, ::testing::ValuesIn(cachePairs));

TEST(SameParameters, ComparesExactlyAndOnlyTheCountGiven) {
    const double a[3] = {1, 2, 3};
    const double b[3] = {1, 2, 4};
    EXPECT_TRUE(sameParameters(a, b, 2));
    EXPECT_FALSE(sameParameters(a, b, 3));
    EXPECT_TRUE(sameParameters(a, b, 0));
    EXPECT_TRUE(sameParameters(a, b, -1));
    const double c[1] = {justAboveOne};
    const double one[1] = {1.0};
    EXPECT_FALSE(sameParameters(one, c, 1));
}

// ---------------------------------------------------------------------------
// What a recording call and a replay draw: the shape in the colour, place and
// polygon mode current at the call.

struct DrawStep {
    float x;        // centre of the shape on the line y = 0, z = -6
    float r, g, b;  // current colour (lighting is off)
    GLenum mode;
};

void drawAt(ShapeKind kind, const DrawStep& step) {
    glLoadIdentity();
    glTranslatef(step.x, 0, -6);
    glColor3f(step.r, step.g, step.b);
    glPolygonMode(GL_FRONT_AND_BACK, step.mode);
    const double sizes[3] = {1, 1, 1};
    drawShape(kind, sizes);
}

Rgb pixelAtCentreOf(const DrawStep& step) {
    glLoadIdentity();
    int x = 0;
    int y = 0;
    EXPECT_TRUE(projectToWindow(step.x, 0, -6, x, y));
    return readPixel(x, y);
}

class ShapeDrawTest : public GlTest, public ::testing::WithParamInterface<ShapeKind> {};

TEST_P(ShapeDrawTest, EveryCallDrawsWithTheStateCurrentAtThatCall) {
    const ShapeKind kind = GetParam();
    const DrawStep steps[] = {
        {-2, 1, 0, 0, GL_FILL},  // records, and draws while recording
        {2, 0, 1, 0, GL_FILL},   // replays elsewhere, in another colour
        {0, 0, 0, 1, GL_LINE},   // replays outlined: nothing at the centre
    };
    const DrawStep* previous = nullptr;
    for (const DrawStep& step : steps) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawAt(kind, step);
        EXPECT_EQ(entryCount(kind), 1);
        const Rgb centre = pixelAtCentreOf(step);
        if (step.mode == GL_FILL) {
            EXPECT_TRUE(colourIs(centre, 255 * step.r, 255 * step.g, 255 * step.b))
                << "shape at x " << step.x;
        } else if (kind == ShapeKind::solidBox) {
            EXPECT_TRUE(isBlack(centre)) << "outlined box at x " << step.x;
        }
        // Where the previous call drew there is nothing now.
        if (previous != nullptr) {
            EXPECT_TRUE(isBlack(pixelAtCentreOf(*previous)));
        }
        previous = &step;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShapeDrawTest,
                         ::testing::Values(ShapeKind::solidSphere, ShapeKind::solidBox));

// ---------------------------------------------------------------------------
// The box's geometry, read back through GL feedback. Under an orthographic
// projection of -1..1 on every axis, window coordinates map back to object
// coordinates exactly. Each quad comes back as two triangles (a, b, d) and
// (b, c, d).

struct FedVertex {
    float x, y, z;  // object coordinates
    float r,
        g;  // lit colour: red from the light along +lightDirection, green from the opposite one
};

std::vector<FedVertex> feedBox(double x0, double x1, double y0, double y1, double z0, double z1) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // Two opposite directional lights, red and green: each face's normal
    // gives it its own colour.
    const GLfloat red[4] = {1, 0, 0, 1};
    const GLfloat green[4] = {0, 1, 0, 1};
    const GLfloat along[4] = {1, 2, 4, 0};
    const GLfloat against[4] = {-1, -2, -4, 0};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, red);
    glLightfv(GL_LIGHT0, GL_POSITION, along);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, green);
    glLightfv(GL_LIGHT1, GL_POSITION, against);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glNormal3f(0, 0, 0);  // a normal that no face has, should one be sent late

    static GLfloat buffer[1024];
    glFeedbackBuffer(1024, GL_3D_COLOR, buffer);
    glRenderMode(GL_FEEDBACK);
    drawBox(x0, x1, y0, y1, z0, z1, GL_QUADS);
    const int used = glRenderMode(GL_RENDER);

    std::vector<FedVertex> vertices;
    for (int i = 0; i < used;) {
        EXPECT_EQ(buffer[i++], static_cast<GLfloat>(GL_POLYGON_TOKEN));
        const int count = static_cast<int>(buffer[i++]);
        EXPECT_EQ(count, 3);
        for (int k = 0; k < count; ++k, i += 7) {
            vertices.push_back({buffer[i] / 320 - 1, buffer[i + 1] / 240 - 1, 1 - 2 * buffer[i + 2],
                                buffer[i + 3], buffer[i + 4]});
        }
    }
    return vertices;
}

TEST_F(GlTest, BoxFacesCornersAndNormalsComeInTheirFixedOrder) {
    const std::vector<FedVertex> fed = feedBox(-0.5, 0.5, -0.25, 0.25, -0.125, 0.125);
    ASSERT_EQ(fed.size(), 6u * 2 * 3);

    const float corners[8][3] = {
        // clang-format off
        {-0.5f, -0.25f, -0.125f}, {-0.5f, -0.25f, 0.125f}, {-0.5f, 0.25f, 0.125f}, {-0.5f, 0.25f, -0.125f},
        {0.5f, -0.25f, -0.125f},  {0.5f, -0.25f, 0.125f},  {0.5f, 0.25f, 0.125f},  {0.5f, 0.25f, -0.125f},
        // clang-format on
    };
    struct Face {
        int corners[4];
        float normal[3];
    };
    const Face faces[6] = {
        // clang-format off
        {{0, 1, 2, 3}, {-1, 0, 0}}, {{3, 2, 6, 7}, {0, 1, 0}},  {{7, 6, 5, 4}, {1, 0, 0}},
        {{4, 5, 1, 0}, {0, -1, 0}}, {{5, 6, 2, 1}, {0, 0, 1}}, {{7, 4, 0, 3}, {0, 0, -1}},
        // clang-format on
    };
    const double lightLength = std::sqrt(21.0);

    for (int f = 0; f < 6; ++f) {
        const FedVertex* t = &fed[f * 6];
        // (a, b, d) and (b, c, d) give back the quad's corners a, b, c, d.
        const FedVertex quad[4] = {t[0], t[1], t[4], t[2]};
        EXPECT_EQ(t[3].x, t[1].x);
        EXPECT_EQ(t[5].x, t[2].x);
        for (int k = 0; k < 4; ++k) {
            const float* want = corners[faces[f].corners[k]];
            EXPECT_FLOAT_EQ(quad[k].x, want[0]) << "face " << f << " corner " << k;
            EXPECT_FLOAT_EQ(quad[k].y, want[1]) << "face " << f << " corner " << k;
            EXPECT_NEAR(quad[k].z, want[2], 1e-6) << "face " << f << " corner " << k;
        }
        // Counter-clockwise seen from outside: (b - a) x (c - b) points along the normal.
        const float e1[3] = {quad[1].x - quad[0].x, quad[1].y - quad[0].y, quad[1].z - quad[0].z};
        const float e2[3] = {quad[2].x - quad[1].x, quad[2].y - quad[1].y, quad[2].z - quad[1].z};
        const float turn[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                               e1[0] * e2[1] - e1[1] * e2[0]};
        const float* n = faces[f].normal;
        EXPECT_GT(turn[0] * n[0] + turn[1] * n[1] + turn[2] * n[2], 0) << "face " << f;

        // Every vertex lit as the face's normal gives: ambient 0.2 x 0.2, plus
        // diffuse 0.8 times the cosine to each light.
        const double cosine = (n[0] * 1 + n[1] * 2 + n[2] * 4) / lightLength;
        const double wantRed = 0.04 + 0.8 * std::fmax(0, cosine);
        const double wantGreen = 0.04 + 0.8 * std::fmax(0, -cosine);
        for (int v = 0; v < 6; ++v) {
            EXPECT_NEAR(t[v].r, wantRed, 2e-3) << "face " << f << " vertex " << v;
            EXPECT_NEAR(t[v].g, wantGreen, 2e-3) << "face " << f << " vertex " << v;
        }
    }
}

TEST_F(GlTest, BoxCornersInEitherOrderGiveTheSameFaces) {
    const std::vector<FedVertex> ordered = feedBox(-0.5, 0.5, -0.25, 0.25, -0.125, 0.125);
    const double swaps[][6] = {
        {0.5, -0.5, -0.25, 0.25, -0.125, 0.125},
        {-0.5, 0.5, 0.25, -0.25, -0.125, 0.125},
        {-0.5, 0.5, -0.25, 0.25, 0.125, -0.125},
        {0.5, -0.5, 0.25, -0.25, 0.125, -0.125},
    };
    for (const auto& s : swaps) {
        const std::vector<FedVertex> swapped = feedBox(s[0], s[1], s[2], s[3], s[4], s[5]);
        ASSERT_EQ(swapped.size(), ordered.size());
        for (size_t i = 0; i < ordered.size(); ++i) {
            EXPECT_EQ(swapped[i].x, ordered[i].x);
            EXPECT_EQ(swapped[i].y, ordered[i].y);
            EXPECT_EQ(swapped[i].z, ordered[i].z);
            EXPECT_EQ(swapped[i].r, ordered[i].r);
            EXPECT_EQ(swapped[i].g, ordered[i].g);
        }
    }
}

// ---------------------------------------------------------------------------
// A replaced context: the lists of the old one are deleted with it, and the
// new one records its own.

TEST_F(GlTest, ForgottenCacheRecordsAgainInTheNextContext) {
    const DrawStep place = {0, 1, 1, 1, GL_FILL};
    for (ShapeKind kind : {ShapeKind::solidSphere, ShapeKind::solidBox}) drawAt(kind, place);
    const unsigned int oldSphere = head(ShapeKind::solidSphere)->listName;
    const unsigned int oldBox = head(ShapeKind::solidBox)->listName;

    forgetShapeCache();
    EXPECT_EQ(head(ShapeKind::solidSphere), nullptr);
    EXPECT_EQ(head(ShapeKind::solidBox), nullptr);
    EXPECT_FALSE(glIsList(oldSphere));
    EXPECT_FALSE(glIsList(oldBox));

    closeGlWindow(window);
    ASSERT_TRUE(openGlWindow(window)) << SDL_GetError();

    // The box first, so a stale name would be handed the sphere's number.
    for (ShapeKind kind : {ShapeKind::solidBox, ShapeKind::solidSphere}) {
        for (int call = 0; call < 2; ++call) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            drawAt(kind, place);
            EXPECT_TRUE(colourIs(pixelAtCentreOf(place), 255, 255, 255)) << "call " << call;
            EXPECT_EQ(entryCount(kind), 1);
            EXPECT_TRUE(glIsList(head(kind)->listName));
            // The right shape: the sphere of radius 1 covers a point 0.7 off
            // its centre, the box of side 1 does not.
            int x = 0;
            int y = 0;
            ASSERT_TRUE(projectToWindow(0.7, 0, -6, x, y));
            EXPECT_EQ(isBlack(readPixel(x, y)), kind == ShapeKind::solidBox) << "call " << call;
        }
    }
}

// ---------------------------------------------------------------------------
// When the cache cannot grow, the shape is still drawn, and a later call with
// memory to spare records it.

struct ShortMemory {
    const char* what;
    int failingAllocation;  // the parameter array is the first allocation, the entry the second
};

class ShapeShortMemoryTest
    : public GlTest,
      public ::testing::WithParamInterface<std::tuple<ShapeKind, ShortMemory>> {};

TEST_P(ShapeShortMemoryTest, DrawsUncachedThenRecordsLater) {
    const auto [kind, shortage] = GetParam();
    const DrawStep place = {0, 0, 1, 0, GL_FILL};
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    allocationsUntilFailure = shortage.failingAllocation;
    drawAt(kind, place);
    EXPECT_EQ(allocationsUntilFailure, 0) << "the failure was not reached";
    allocationsUntilFailure = 0;
    EXPECT_TRUE(colourIs(pixelAtCentreOf(place), 0, 255, 0)) << shortage.what;
    EXPECT_EQ(entryCount(kind), 0) << shortage.what;

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawAt(kind, place);
    EXPECT_TRUE(colourIs(pixelAtCentreOf(place), 0, 255, 0));
    EXPECT_EQ(entryCount(kind), 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, ShapeShortMemoryTest,
                         ::testing::Combine(::testing::Values(ShapeKind::solidSphere,
                                                              ShapeKind::solidBox),
                                            ::testing::Values(ShortMemory{"no parameter array", 1},
                                                              ShortMemory{"no entry", 2})));

}  // namespace
