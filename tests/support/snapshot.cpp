// Renders a program's scene in a real GL window and writes the picture as a
// PNG. Built once per program (snapshot_drapeA, ...), each linking that
// program's scene library, so the picture is that program's own frame.
//
//   snapshot_<program> OUT.png [FRAMES [PITCH YAW X Y Z]]
//
// FRAMES (default 300) frames are drawn, each one cloth step, from a fresh
// initScene. PITCH and YAW are the camera angles in degrees and X Y Z the
// camera offset, as the keys would leave them (default: the start camera).
// Needs an X display; in the test suite's way:
// tests/support/with_xvfb.sh snapshot_drapeA docs/drapeA.png

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "render/camera.h"
#include "render/render_frame.h"
#include "render/scene_setup.h"
#include "render/shapes.h"
#include "tests/support/gl_window.h"

namespace {

void putBigEndian(std::vector<unsigned char>& out, unsigned long value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

// A PNG chunk: length, type, data, and the CRC of type and data.
void putChunk(std::vector<unsigned char>& out, const char type[4], const std::vector<unsigned char>& data) {
    putBigEndian(out, data.size());
    const size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
    putBigEndian(out, crc);
}

// An 8-bit RGB PNG of the picture, rows top first, unfiltered.
bool writePng(const char* path, const unsigned char* rgb, int width, int height) {
    std::vector<unsigned char> scanlines;
    scanlines.reserve(static_cast<size_t>(height) * (width * 3 + 1));
    for (int y = 0; y < height; ++y) {
        scanlines.push_back(0);  // filter type: none
        const unsigned char* rowStart = rgb + static_cast<size_t>(y) * width * 3;
        scanlines.insert(scanlines.end(), rowStart, rowStart + width * 3);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(scanlines.size()));
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, scanlines.data(), static_cast<uLong>(scanlines.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    packed.resize(packedSize);

    std::vector<unsigned char> header;
    putBigEndian(header, static_cast<unsigned long>(width));
    putBigEndian(header, static_cast<unsigned long>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, not interlaced

    std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    putChunk(file, "IHDR", header);
    putChunk(file, "IDAT", packed);
    putChunk(file, "IEND", {});

    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3 && argc != 8) {
        std::fprintf(stderr, "usage: %s OUT.png [FRAMES [PITCH YAW X Y Z]]\n", argv[0]);
        return 2;
    }
    const char* outPath = argv[1];
    const int frames = argc >= 3 ? std::atoi(argv[2]) : 300;
    if (argc == 8) {
        cameraPitch = std::strtof(argv[3], nullptr);
        cameraYaw = std::strtof(argv[4], nullptr);
        cameraOffset = {std::strtof(argv[5], nullptr), std::strtof(argv[6], nullptr), std::strtof(argv[7], nullptr)};
    }

    GlWindow window;
    if (!openGlWindow(window, "drape snapshot")) {
        std::fprintf(stderr, "no GL window: %s\n", SDL_GetError());
        return 1;
    }
    initScene();
    for (int i = 0; i < frames; ++i) {
        renderFrame();
        // Present and drain the window's events as the program does, except
        // after the last frame, which is read from the back buffer.
        if (i + 1 < frames) {
            SDL_GL_SwapWindow(window.window);
            SDL_PumpEvents();
        }
    }
    std::vector<unsigned char> picture(static_cast<size_t>(glWindowWidth) * glWindowHeight * 3);
    readPicture(picture.data());
    forgetShapeCache();
    closeGlWindow(window);

    if (!writePng(outPath, picture.data(), glWindowWidth, glWindowHeight)) {
        std::fprintf(stderr, "cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}
