// A program's frames drawn through the GL layer over Mesa's GLES2 against the
// same frames drawn by Mesa's own GL 1.1: drape-capture draws the reference
// in a process of its own (the two GLs define the same functions, so they
// cannot share one), and this test draws the frames again here, from rest,
// with the program's own simulation, frame and initScene. Compiled once per
// program (DRAPE_PROGRAM names it).
//
// Both draw on the same software rasteriser, so where the layer does what
// Mesa's GL does, pixels come out the same, but for an edge that a float
// rounded differently moves across a pixel's centre. A pixel differs when a
// channel is off by more than 16. Each case allows a number of differing
// pixels and prints what it measured; the pictures of the last run stay in
// the build tree: <case>.reference.png, <case>.layer.png and <case>.diff.png
// (differing pixels in magenta over a dimmed reference).
//
// Most cases allow 100 pixels. The curtain's allow more, and for one reason: a
// quad whose corners do not lie in one plane (at the curtain's folds, and
// all about an eye inside the curtain) is one polygon for GL, front or back
// facing by the sign of its whole area, and the layer draws it so; Mesa
// splits it into two triangles and decides each one's face on its own, so
// that half of such a quad can be outlined and the other half filled. Drawn
// with Mesa's rule instead, these cases differ by 0 or 1 pixel.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "capture/png_file.h"
#include "cloth/cloth_state.h"
#include "cloth/random.h"
#include "cloth/rest_state.h"
#include "cloth/time_step.h"
#include "platform/webgl/gl_layer.h"
#include "program_parameters.h"
#include "render/camera.h"
#include "render/render_frame.h"
#include "render/scene_setup.h"
#include "render/shapes.h"
#include "shell/viewport.h"
#include "tests/support/egl_gles2_context.h"

extern char** environ;

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr int channelTolerance = 16;

// Where the eye is: given as drape-capture's offset, or put beside a node of
// the cloth as it is drawn at the last frame, so that the eye is inside the
// cloth however the cloth has fallen: polygons then reach past the near
// plane and behind the eye.
struct Eye {
    bool atNode;
    float x, y, z;  // the offset; or, at a node, the eye's distance from it
    int row, column;
};

constexpr Eye offset(float x, float y, float z) { return {false, x, y, z, 0, 0}; }
constexpr Eye besideNode(int row, int column, float x, float y, float z) {
    return {true, x, y, z, row, column};
}

struct PictureCase {
    const char* program;
    const char* name;
    int frames;
    float pitch, yaw;
    Eye eye;
    // Differing pixels allowed (see the table).
    long allowed;
};

// How a case is named in test listings (rather than as its bytes).
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.program << " " << c.name; }

// Every seed is fixed: a cloth pushed at random must be pushed alike on both
// sides.
constexpr unsigned seed = 7;

// The cases, from the program's own folder (tests/variants/<program>/).
const PictureCase cases[] = {
#include "webgl_pictures.inc"
};

struct Figures {
    long differing = 0;
    int largest = 0;
    long litReference = 0;  // pixels of the reference that are not black
};

std::string picturePath(const PictureCase& c, const char* kind) {
    return std::string(DRAPE_PICTURE_DIR) + "/" + c.program + "-" + c.name + "." + kind + ".png";
}

// Nine significant digits: the capture reads back the very same float.
std::string decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The camera offset of the case: the offset moves the world, so the eye
// stands at minus the offset, whatever the camera's turn.
ClothVector cameraOffsetOf(const PictureCase& c) {
    if (!c.eye.atNode) return {c.eye.x, c.eye.y, c.eye.z};
    // The cloth as the last frame draws it: the frames before it step it
    // exactly as drawing them would, from the rest state initScene lays.
    fixRandomSeed(seed);
    layClothAtRest();
    seedRandom();
    for (int frame = 1; frame < c.frames; ++frame) stepCloth();
    const ClothVector node = clothGrid[c.eye.row][c.eye.column].position;
    const ClothVector eye{node.x + c.eye.x, static_cast<float>(node.y - heightOffset) + c.eye.y,
                          node.z + c.eye.z};
    return {-eye.x, -eye.y, -eye.z};
}

// drape-capture's picture of the case's last frame.
bool captureReference(const PictureCase& c, const ClothVector& offset, const std::string& path,
                      std::string& error) {
    const std::string camera = decimal(c.pitch) + "," + decimal(c.yaw) + "," + decimal(offset.x) +
                               "," + decimal(offset.y) + "," + decimal(offset.z);
    const std::vector<std::string> arguments = {
        DRAPE_CAPTURE, c.program, "--frames", std::to_string(c.frames),
        "--camera",    camera,    "--seed",   std::to_string(seed),
        "--out",       path};
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        error = std::string("cannot run ") + DRAPE_CAPTURE;
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) break;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "drape-capture failed for " + camera;
        return false;
    }
    return true;
}

// The same frames through the layer: a new context, as drape-capture makes
// one, the camera, the projection and initScene, then the frames.
bool drawThroughLayer(const PictureCase& c, const ClothVector& offset, RgbPicture& picture,
                      std::string& error) {
    EglGles2Context gl;
    if (!openEglGles2Context(gl, width, height, error)) return false;
    fixRandomSeed(seed);
    cameraPitch = c.pitch;
    cameraYaw = c.yaw;
    cameraOffset = offset;
    resizeViewport(width, height);
    initScene();
    for (int frame = 0; frame < c.frames; ++frame) renderFrame();
    const std::vector<unsigned char> bottomUp = readEglPicture(gl);
    forgetShapeCache();
    closeEglGles2Context(gl);
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<long>((height - 1 - y) * row), row,
                    picture.rgb.begin() + static_cast<long>(y * row));
    }
    return true;
}

Figures compare(const RgbPicture& reference, const RgbPicture& layer, RgbPicture& diff) {
    Figures figures;
    diff = reference;
    for (std::size_t at = 0; at < reference.rgb.size(); at += 3) {
        int worst = 0;
        bool lit = false;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            worst =
                std::max(worst, std::abs(reference.rgb[at + channel] - layer.rgb[at + channel]));
            lit = lit || reference.rgb[at + channel] != 0;
        }
        figures.largest = std::max(figures.largest, worst);
        if (lit) ++figures.litReference;
        const bool differs = worst > channelTolerance;
        if (differs) ++figures.differing;
        const auto dim = static_cast<unsigned char>(
            (reference.rgb[at] + reference.rgb[at + 1] + reference.rgb[at + 2]) / 9);
        diff.rgb[at] = differs ? 255 : dim;
        diff.rgb[at + 1] = differs ? 0 : dim;
        diff.rgb[at + 2] = differs ? 255 : dim;
    }
    return figures;
}

class ProgramPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ProgramPicture, TheLayerDrawsWhatGlDraws) {
    const PictureCase& c = GetParam();
    std::string error;
    const std::string referencePath = picturePath(c, "reference");
    const ClothVector offset = cameraOffsetOf(c);
    ASSERT_TRUE(captureReference(c, offset, referencePath, error)) << error;
    RgbPicture reference;
    ASSERT_TRUE(readPng(referencePath, reference, error)) << error;
    ASSERT_EQ(reference.width, width);
    ASSERT_EQ(reference.height, height);

    RgbPicture layer;
    ASSERT_TRUE(drawThroughLayer(c, offset, layer, error)) << error;
    RgbPicture diff;
    const Figures figures = compare(reference, layer, diff);
    ASSERT_TRUE(writePngFile(picturePath(c, "layer"), layer, error)) << error;
    ASSERT_TRUE(writePngFile(picturePath(c, "diff"), diff, error)) << error;

    std::printf(
        "%s %s: %ld of %d pixels differ by more than %d (%.3f %%, at most %ld allowed); largest channel "
        "difference %d; %ld pixels of the reference drawn\n",
        c.program, c.name, figures.differing, width * height, channelTolerance,
        100.0 * figures.differing / (width * height), c.allowed, figures.largest,
        figures.litReference);
    // A scene that drew nothing would match anything.
    EXPECT_GT(figures.litReference, width * height / 50);
    EXPECT_LE(figures.differing, c.allowed)
        << "reference: " << referencePath << "\nlayer:     " << picturePath(c, "layer")
        << "\ndiff:      " << picturePath(c, "diff");
}

INSTANTIATE_TEST_SUITE_P(Frames, ProgramPicture, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<PictureCase>& test) {
                             return test.param.name;
                         });

}  // namespace
