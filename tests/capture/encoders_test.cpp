// PNG and GIF output: orientation (GL gives rows bottom first), colours, and
// the GIF's changed-rectangle frames, delays and loop, read back with the
// libraries' own decoders.

#include <gtest/gtest.h>

#include <gif_lib.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "capture/gif_animation.h"
#include "capture/png_file.h"

namespace {

constexpr int width = 20;
constexpr int height = 10;

// A picture as GL gives it: bottom row first.
struct BottomUp {
    std::vector<unsigned char> rgb = std::vector<unsigned char>(width * height * 3, 0);
    // (x, y) with y counted from the top, as in the files.
    void set(int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        unsigned char* pixel = rgb.data() + ((height - 1 - y) * width + x) * 3;
        pixel[0] = r;
        pixel[1] = g;
        pixel[2] = b;
    }
};

std::string temporaryPath(const char* name) { return ::testing::TempDir() + "/" + name; }

TEST(PngFile, TheTopRowOfTheFileIsTheLastRowGlGives) {
    BottomUp picture;
    picture.set(0, 0, 255, 0, 0);   // top left
    picture.set(19, 9, 0, 0, 255);  // bottom right
    picture.set(5, 3, 10, 200, 30);
    const std::string path = temporaryPath("orientation.png");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::string error;
    ASSERT_TRUE(writePng(file, path, picture.rgb.data(), width, height, error)) << error;
    ASSERT_EQ(std::fclose(file), 0);

    RgbPicture read;
    ASSERT_TRUE(readPng(path, read, error)) << error;
    ASSERT_EQ(read.width, width);
    ASSERT_EQ(read.height, height);
    auto at = [&](int x, int y) {
        const unsigned char* pixel = read.rgb.data() + (y * width + x) * 3;
        return std::vector<int>{pixel[0], pixel[1], pixel[2]};
    };
    EXPECT_EQ(at(0, 0), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(at(19, 9), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(at(5, 3), (std::vector<int>{10, 200, 30}));
    EXPECT_EQ(at(1, 0), (std::vector<int>{0, 0, 0}));
    std::remove(path.c_str());
}

struct DecodedFrame {
    int left, top, frameWidth, frameHeight, delay, disposal;
};

TEST(GifAnimation, LaterFramesHoldOnlyTheRectangleThatChanged) {
    const std::string path = temporaryPath("animation.gif");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::string error;
    {
        GifAnimation animation;
        ASSERT_TRUE(animation.open(file, path, width, height, error)) << error;

        BottomUp picture;
        picture.set(2, 1, 255, 0, 0);
        ASSERT_TRUE(animation.addFrame(picture.rgb.data(), 4, error)) << error;
        // Unchanged: one pixel carries the frame's time.
        ASSERT_TRUE(animation.addFrame(picture.rgb.data(), 4, error)) << error;
        // 300 different colours in x 3..17, y 2..6: more than a palette
        // holds, so they are quantised.
        int colour = 0;
        for (int y = 2; y <= 6; ++y) {
            for (int x = 3; x <= 17; ++x, ++colour) {
                picture.set(x, y, static_cast<unsigned char>(colour * 3),
                            static_cast<unsigned char>(colour),
                            static_cast<unsigned char>(255 - colour));
            }
        }
        for (int x = 0; x < 20; ++x) picture.set(x, 8, static_cast<unsigned char>(x * 12), 100, 50);
        ASSERT_TRUE(animation.addFrame(picture.rgb.data(), 150, error)) << error;
        ASSERT_TRUE(animation.close(error)) << error;
    }
    ASSERT_EQ(std::fclose(file), 0);

    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    ASSERT_NE(gif, nullptr) << GifErrorString(code);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
    EXPECT_EQ(gif->SWidth, width);
    EXPECT_EQ(gif->SHeight, height);
    ASSERT_EQ(gif->ImageCount, 3);

    std::vector<DecodedFrame> frames;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        frames.push_back({image.ImageDesc.Left, image.ImageDesc.Top, image.ImageDesc.Width,
                          image.ImageDesc.Height, control.DelayTime, control.DisposalMode});
    }
    const auto expectFrame = [&](int i, DecodedFrame expected) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].left, expected.left);
        EXPECT_EQ(frames[i].top, expected.top);
        EXPECT_EQ(frames[i].frameWidth, expected.frameWidth);
        EXPECT_EQ(frames[i].frameHeight, expected.frameHeight);
        EXPECT_EQ(frames[i].delay, expected.delay);
        EXPECT_EQ(frames[i].disposal, DISPOSE_DO_NOT);
    };
    expectFrame(0, {0, 0, 20, 10, 4, DISPOSE_DO_NOT});
    expectFrame(1, {0, 0, 1, 1, 4, DISPOSE_DO_NOT});
    expectFrame(2, {0, 2, 20, 7, 150, DISPOSE_DO_NOT});

    // The first frame's two colours are exact.
    const SavedImage& first = gif->SavedImages[0];
    const GifColorType red = first.ImageDesc.ColorMap->Colors[first.RasterBits[1 * width + 2]];
    const GifColorType black = first.ImageDesc.ColorMap->Colors[first.RasterBits[0]];
    EXPECT_EQ((std::vector<int>{red.Red, red.Green, red.Blue}), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ((std::vector<int>{black.Red, black.Green, black.Blue}), (std::vector<int>{0, 0, 0}));

    // The loop-for-ever extension comes before the first frame.
    bool loops = false;
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = first.ExtensionBlocks[i];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0") {
            const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
            loops = data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 &&
                    data.Bytes[2] == 0;
        }
    }
    EXPECT_TRUE(loops);
    DGifCloseFile(gif, &code);
    std::remove(path.c_str());
}

TEST(GifAnimation, AShowingLongerThanAFrameDelayHoldsIsWrittenToTheCentisecond) {
    // A frame's delay field has 16 bits. A longer showing (--frames 70000
    // --every 35000 asks for 70000 cs) is the same picture for several
    // delays: they add up to it exactly, none over 65535, none under the
    // 2 cs below which browsers show 10, and none changes a pixel.
    for (const int delay : {65535, 65536, 70000, 131071, 131072, 1999998}) {
        SCOPED_TRACE(delay);
        const std::string path = temporaryPath("long.gif");
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::string error;
        BottomUp first;
        first.set(0, 0, 40, 80, 120);
        first.set(7, 4, 255, 255, 0);
        BottomUp second = first;
        second.set(9, 5, 0, 255, 0);
        {
            GifAnimation animation;
            ASSERT_TRUE(animation.open(file, path, width, height, error)) << error;
            ASSERT_TRUE(animation.addFrame(first.rgb.data(), delay, error)) << error;
            ASSERT_TRUE(animation.addFrame(second.rgb.data(), 150, error)) << error;
            ASSERT_TRUE(animation.close(error)) << error;
        }
        ASSERT_EQ(std::fclose(file), 0);

        int code = 0;
        GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
        ASSERT_NE(gif, nullptr) << GifErrorString(code);
        ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
        const int pieces = (delay + 65534) / 65535;
        ASSERT_EQ(gif->ImageCount, pieces + 1);
        long total = 0;
        for (int i = 0; i < pieces; ++i) {
            SCOPED_TRACE(i);
            GraphicsControlBlock control{};
            ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
            EXPECT_LE(control.DelayTime, 65535);
            EXPECT_GE(control.DelayTime, 2);
            total += control.DelayTime;
            if (i == 0) continue;
            // The picture's own colour at one pixel, laid over itself.
            const SavedImage& image = gif->SavedImages[i];
            EXPECT_EQ(image.ImageDesc.Width * image.ImageDesc.Height, 1);
            const GifColorType colour = image.ImageDesc.ColorMap->Colors[image.RasterBits[0]];
            EXPECT_EQ((std::vector<int>{image.ImageDesc.Left, image.ImageDesc.Top, colour.Red,
                                        colour.Green, colour.Blue}),
                      (std::vector<int>{0, 0, 40, 80, 120}));
        }
        EXPECT_EQ(total, delay);
        // Then the next frame: its change, for its own time.
        const SavedImage& next = gif->SavedImages[pieces];
        EXPECT_EQ((std::vector<int>{next.ImageDesc.Left, next.ImageDesc.Top, next.ImageDesc.Width,
                                    next.ImageDesc.Height}),
                  (std::vector<int>{9, 5, 1, 1}));
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, pieces, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 150);
        DGifCloseFile(gif, &code);
        std::remove(path.c_str());
    }
}

// A device that is always full: every write to it fails with ENOSPC, as on a
// full disk. Unbuffered, so that the encoder's own writes meet the failure.
struct FullDevice {
    std::FILE* stream = std::fopen("/dev/full", "wb");
    FullDevice() {
        if (stream != nullptr) std::setvbuf(stream, nullptr, _IONBF, 0);
    }
    ~FullDevice() {
        if (stream != nullptr) std::fclose(stream);
    }
};

TEST(Encoders, AFailedWriteNamesTheFileAndTheSystemsReason) {
    const std::string expected = "cannot write shots/a.out: No space left on device";
    BottomUp picture;
    picture.set(3, 3, 200, 10, 10);
    {
        SCOPED_TRACE("PNG");
        FullDevice full;
        ASSERT_NE(full.stream, nullptr);
        std::string error;
        EXPECT_FALSE(
            writePng(full.stream, "shots/a.out", picture.rgb.data(), width, height, error));
        EXPECT_EQ(error, expected);
    }
    {
        SCOPED_TRACE("GIF, from its header on");
        FullDevice full;
        ASSERT_NE(full.stream, nullptr);
        GifAnimation animation;
        std::string error;
        EXPECT_FALSE(animation.open(full.stream, "shots/a.out", width, height, error));
        EXPECT_EQ(error, expected);
    }
    {
        SCOPED_TRACE("GIF, a frame after the header");
        const std::string path = temporaryPath("then-full.gif");
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::setvbuf(file, nullptr, _IONBF, 0);
        {
            // Gone before the stream is closed: giving up writes the trailer.
            GifAnimation animation;
            std::string error;
            ASSERT_TRUE(animation.open(file, "shots/a.out", width, height, error)) << error;
            // The disk fills up: the next frame goes to the full device.
            FullDevice full;
            ASSERT_NE(full.stream, nullptr);
            ASSERT_NE(dup2(fileno(full.stream), fileno(file)), -1);
            EXPECT_FALSE(animation.addFrame(picture.rgb.data(), 4, error));
            EXPECT_EQ(error, expected);
        }
        std::fclose(file);
        std::remove(path.c_str());
    }
}

}  // namespace
