#pragma once
// PNG pictures through libpng: 8-bit RGB, as read back from GL.

#include <cstdio>
#include <string>
#include <vector>

// An RGB picture, 3 bytes a pixel, rows top first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Writes `rgb` (width x height, 3 bytes a pixel, rows bottom first as
// glReadPixels gives them) to `stream` as a PNG. False with `error` on
// failure, which names the file as `name` and gives the system's reason
// when a write failed.
bool writePng(std::FILE* stream, const std::string& name, const unsigned char* rgbBottomUp,
              int width, int height, std::string& error);

// Reads a PNG of any colour type into 8-bit RGB (alpha dropped onto black).
bool readPng(const std::string& path, RgbPicture& picture, std::string& error);

// Writes a picture (rows top first) to `path` directly: for test reports.
bool writePngFile(const std::string& path, const RgbPicture& picture, std::string& error);
