#pragma once
// Animated GIFs through giflib, written frame by frame as a capture draws
// them, so that a long capture never holds more than two pictures.
//
// Each frame after the first stores only the rectangle that changed since
// the one before and is laid over it; each has its own palette: the exact
// colours when there are at most 256 of them (the unlit programs), otherwise
// giflib's median-cut quantisation of them (drapeA's lit cloth). The
// animation loops for ever.

#include <cstdio>
#include <string>
#include <vector>

struct GifFileType;

class GifAnimation {
public:
    GifAnimation() = default;
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;
    ~GifAnimation();

    // Writes the header of a width x height animation to `stream`, which
    // must stay open until the animation is closed or destroyed (destroyed
    // unclosed, it still writes the trailer). Every failure after this names
    // the file as `name`, with the system's reason when a write failed.
    bool open(std::FILE* stream, const std::string& name, int width, int height,
              std::string& error);
    // Adds a frame (3 bytes a pixel, rows bottom first as glReadPixels gives
    // them) shown for `delayCentiseconds`, however long: past the 65535 a
    // GIF frame can hold, the picture stays for further delays that add up
    // to it.
    bool addFrame(const unsigned char* rgbBottomUp, int delayCentiseconds, std::string& error);
    // Writes the trailer; the stream stays open.
    bool close(std::string& error);

private:
    bool putRegion(int left, int top, int regionWidth, int regionHeight, int delayCentiseconds,
                   std::string& error);
    static int writeToStream(GifFileType* gif, const unsigned char* bytes, int count);
    // What went wrong: the failed write, if one did, else giflib's error code.
    std::string problem(int code) const;

    GifFileType* gif_ = nullptr;
    std::FILE* stream_ = nullptr;
    std::string name_;
    int writeError_ = 0;  // errno of the first write that fell short
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> current_;   // top first
    std::vector<unsigned char> previous_;  // empty before the first frame
};
