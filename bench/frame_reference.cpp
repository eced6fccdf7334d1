// What drawing frames costs in drapeA itself: its frame and buffer swap in a
// real 640 x 480 double-buffered window, as its main loop runs them, on the
// same software renderer as drape-capture. Prints the seconds that FRAMES
// frames from rest take, seen from CAMERA (pitch, yaw, x, y, z):
//
//   capture_frame_reference FRAMES PITCH YAW X Y Z
//
// scripts/bench-capture.sh sets this beside the time of the same capture.
// Needs an X display.

#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "render/camera.h"
#include "render/render_frame.h"
#include "render/scene_setup.h"
#include "render/shapes.h"
#include "tests/support/gl_window.h"

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s FRAMES PITCH YAW X Y Z\n", argv[0]);
        return 2;
    }
    const int frames = std::atoi(argv[1]);
    cameraPitch = std::strtof(argv[2], nullptr);
    cameraYaw = std::strtof(argv[3], nullptr);
    cameraOffset = {std::strtof(argv[4], nullptr), std::strtof(argv[5], nullptr),
                    std::strtof(argv[6], nullptr)};

    GlWindow window{};
    if (!openGlWindow(window, "drape capture reference")) {
        std::fprintf(stderr, "no GL window: %s\n", SDL_GetError());
        return 1;
    }
    initScene();
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        renderFrame();
        SDL_GL_SwapWindow(window.window);
        SDL_PumpEvents();
    }
    glFinish();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.4f\n", seconds);
    forgetShapeCache();
    closeGlWindow(window);
    return 0;
}
