/*
 * Encodes an animated GIF through giflib one frame at a time. open writes the screen descriptor
 * and the loop extension. Each addFrame flips the bottom-up picture into current_, finds the
 * rectangle that differs from previous_ and hands it to putRegion, which writes that region with
 * its own palette. All output passes through writeToStream into the caller's FILE, and problem
 * prefers a recorded write errno over giflib's code. The two picture buffers are swapped after
 * every frame, and close or the destructor writes the trailer.
 */
#include "capture/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

// GifErrorString may give no text for a code it does not know, hence the fallback.
std::string gifProblem(int code) {
    const char* text = GifErrorString(code);
    return std::string("GIF encoding failed: ") + (text != nullptr ? text : "unknown error");
}

// A GIF palette has 2, 4, ..., 256 entries.
int paletteSizeFor(int colours) {
    // Rounds up to a power of two, never below 2: 1 colour gives 2, 3 give 4, 200 give 256.
    int size = 2;
    while (size < colours) size *= 2;
    return size;
}

// The "loop for ever" extension that browsers honour.
bool putLoopForever(GifFileType* gif) {
    // An 11-byte identifier block, then a 3-byte sub-block. open writes it straight after the
    // screen descriptor, ahead of every frame.
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                              'P', 'E', '2', '.', '0'};
    static const GifByteType loop[] = {1, 0, 0};  // sub-block 1, repeat count 0: for ever
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof application, application) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

}  // namespace

int GifAnimation::writeToStream(GifFileType* gif, const GifByteType* bytes, int count) {
    // giflib passes back the pointer given to EGifOpen, so UserData is this animation. Returning
    // fewer bytes than asked is how giflib learns the write failed.
    GifAnimation& animation = *static_cast<GifAnimation*>(gif->UserData);
    const std::size_t written =
        std::fwrite(bytes, 1, static_cast<std::size_t>(count), animation.stream_);
    // giflib only learns that the write fell short; the reason is kept here.
    if (written != static_cast<std::size_t>(count) && animation.writeError_ == 0)
        animation.writeError_ = errno;
    return static_cast<int>(written);
}

std::string GifAnimation::problem(int code) const {
    // A recorded write error wins, because giflib's own code for it only says that a write failed.
    if (writeError_ != 0) return "cannot write " + name_ + ": " + std::strerror(writeError_);
    return gifProblem(code);
}

GifAnimation::~GifAnimation() {
    if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

bool GifAnimation::open(std::FILE* stream, const std::string& name, int width, int height,
                        std::string& error) {
    stream_ = stream;
    name_ = name;
    writeError_ = 0;
    int code = 0;
    gif_ = EGifOpen(this, writeToStream, &code);
    if (gif_ == nullptr) {
        error = problem(code);
        return false;
    }
    width_ = width;
    height_ = height;
    EGifSetGifVersion(gif_, true);
    // Colour resolution 8, background index 0 and no global colour map: every frame carries its
    // own local palette.
    if (EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr) != GIF_OK || !putLoopForever(gif_)) {
        error = problem(gif_->Error);
        return false;
    }
    return true;
}

bool GifAnimation::addFrame(const unsigned char* rgbBottomUp, int delayCentiseconds,
                            std::string& error) {
    // GIF rows run top first, so row y of current_ is input row height-1-y. With height 480, row 0
    // comes from input row 479.
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 3;
    current_.resize(rowBytes * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        std::memcpy(current_.data() + static_cast<std::size_t>(y) * rowBytes,
                    rgbBottomUp + static_cast<std::size_t>(height_ - 1 - y) * rowBytes, rowBytes);
    }

    // The rectangle that changed since the last frame; the whole picture first.
    int left = 0;
    int top = 0;
    int right = width_ - 1;
    int bottom = height_ - 1;
    // The box starts empty (left past the right edge, right at -1) and grows over every differing
    // pixel. Rows equal as a whole skip the per-pixel pass. If only (5,2) and (9,7) differ, the
    // region is left 5, top 2, 5 wide and 6 high.
    if (!previous_.empty()) {
        left = width_;
        top = height_;
        right = -1;
        bottom = -1;
        for (int y = 0; y < height_; ++y) {
            const unsigned char* now = current_.data() + static_cast<std::size_t>(y) * rowBytes;
            const unsigned char* before = previous_.data() + static_cast<std::size_t>(y) * rowBytes;
            if (std::memcmp(now, before, rowBytes) == 0) continue;
            top = std::min(top, y);
            bottom = y;
            for (int x = 0; x < width_; ++x) {
                if (std::memcmp(now + x * 3, before + x * 3, 3) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        // Nothing changed: one unchanged pixel still carries the frame's time.
        if (right < 0) {
            left = right = 0;
            top = bottom = 0;
        }
    }
    // A frame's delay field has 16 bits: 655.35 s at most. A longer showing
    // is the same picture for several delays in a row, each after the
    // first carried by a one-pixel frame that changes nothing, so that the
    // total is exact. The time is shared out evenly: no piece is so short
    // that a viewer would lengthen it (browsers show under 2 cs as 10).
    constexpr int longestDelay = 65535;
    // Ceiling division by 65535. A delay of 140000 cs gives 139999 / 65535 + 1 = 3 pieces, and the
    // shares below are 46667, 46667 and 46666, adding up exactly.
    const int pieces =
        delayCentiseconds > longestDelay ? (delayCentiseconds - 1) / longestDelay + 1 : 1;
    for (int piece = 0; piece < pieces; ++piece) {
        const int share = delayCentiseconds / pieces + (piece < delayCentiseconds % pieces ? 1 : 0);
        const bool written =
            piece == 0 ? putRegion(left, top, right - left + 1, bottom - top + 1, share, error)
                       : putRegion(0, 0, 1, 1, share, error);
        if (!written) return false;
    }
    // The frame just written becomes the base for the next comparison, and the old buffer is
    // reused by the next resize.
    previous_.swap(current_);
    return true;
}

bool GifAnimation::putRegion(int left, int top, int regionWidth, int regionHeight,
                             int delayCentiseconds, std::string& error) {
    const std::size_t pixels =
        static_cast<std::size_t>(regionWidth) * static_cast<std::size_t>(regionHeight);
    std::vector<GifByteType> indices(pixels);
    std::vector<GifColorType> palette;

    // The exact colours, while there are no more than 256.
    std::unordered_map<std::uint32_t, GifByteType> exact;
    bool fits = true;
    for (int y = 0; y < regionHeight && fits; ++y) {
        const unsigned char* pixel =
            current_.data() + (static_cast<std::size_t>(top + y) * width_ + left) * 3;
        for (int x = 0; x < regionWidth; ++x, pixel += 3) {
            // Each colour is packed into 24 bits as its map key. A new colour takes the next
            // palette index until a 257th distinct colour ends the exact pass.
            const std::uint32_t key =
                (std::uint32_t{pixel[0]} << 16) | (std::uint32_t{pixel[1]} << 8) | pixel[2];
            auto found = exact.find(key);
            if (found == exact.end()) {
                if (palette.size() == 256) {
                    fits = false;
                    break;
                }
                found = exact.emplace(key, static_cast<GifByteType>(palette.size())).first;
                palette.push_back({pixel[0], pixel[1], pixel[2]});
            }
            indices[static_cast<std::size_t>(y) * regionWidth + x] = found->second;
        }
    }
    // Too many colours: giflib's quantiser gets the region as separate red, green and blue planes.
    // It fills indices and palette and sets colours to the number of entries it used.
    if (!fits) {
        std::vector<GifByteType> red(pixels);
        std::vector<GifByteType> green(pixels);
        std::vector<GifByteType> blue(pixels);
        for (int y = 0; y < regionHeight; ++y) {
            const unsigned char* pixel =
                current_.data() + (static_cast<std::size_t>(top + y) * width_ + left) * 3;
            for (int x = 0; x < regionWidth; ++x, pixel += 3) {
                const std::size_t at = static_cast<std::size_t>(y) * regionWidth + x;
                red[at] = pixel[0];
                green[at] = pixel[1];
                blue[at] = pixel[2];
            }
        }
        int colours = 256;
        palette.assign(256, GifColorType{0, 0, 0});
        if (GifQuantizeBuffer(
                static_cast<unsigned>(regionWidth), static_cast<unsigned>(regionHeight), &colours,
                red.data(), green.data(), blue.data(), indices.data(), palette.data()) != GIF_OK) {
            error = "GIF encoding failed: the colours could not be reduced to a palette";
            return false;
        }
        palette.resize(static_cast<std::size_t>(colours));
    }
    // Pads with black to the power-of-two size a GIF colour map must have. No index points at the
    // padding.
    palette.resize(static_cast<std::size_t>(paletteSizeFor(static_cast<int>(palette.size()))),
                   GifColorType{0, 0, 0});

    ColorMapObject* colourMap = GifMakeMapObject(static_cast<int>(palette.size()), palette.data());
    if (colourMap == nullptr) {
        error = "GIF encoding failed: out of memory";
        return false;
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;  // the next frame is laid over this one
    control.UserInputFlag = false;
    // In hundredths of a second, never above 65535 here, because addFrame splits longer showings.
    control.DelayTime = delayCentiseconds;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4];
    const std::size_t controlLength = EGifGCBToExtension(&control, controlBytes);
    bool written =
        EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(controlLength),
                         controlBytes) == GIF_OK &&
        EGifPutImageDesc(gif_, left, top, regionWidth, regionHeight, false, colourMap) == GIF_OK;
    for (int y = 0; y < regionHeight && written; ++y) {
        written = EGifPutLine(gif_, indices.data() + static_cast<std::size_t>(y) * regionWidth,
                              regionWidth) == GIF_OK;
    }
    // Freed whether or not the frame's lines were written.
    GifFreeMapObject(colourMap);
    if (!written) {
        error = problem(gif_->Error);
        return false;
    }
    return true;
}

bool GifAnimation::close(std::string& error) {
    int code = 0;
    // gif_ is cleared whatever the result, so the destructor never closes the file a second time.
    const int result = EGifCloseFile(gif_, &code);
    gif_ = nullptr;
    if (result != GIF_OK) {
        error = problem(code);
        return false;
    }
    return true;
}
