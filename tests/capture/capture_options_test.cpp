/*
 * Checks parseCaptureOptions and the output helpers against fixed argument lists. Each case parses
 * into a fresh CaptureOptions and error string, so nothing carries over between cases. Accepted
 * lists are checked field by field, and refused ones by the exact error text, which quotes the
 * refused value. framesToWrite and numberedPath are checked on frame counts and paths alone. The
 * last test shows --cloth-hash standing in for --out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture/capture_options.h"
#include "capture/output_files.h"

namespace {

using Arguments = std::vector<std::string>;

// Expects the list to be accepted and prints the parser's error if it is not; the options are
// returned either way, so the caller's own checks still run.
CaptureOptions parsed(const Arguments& arguments) {
    CaptureOptions options;
    std::string error;
    EXPECT_TRUE(parseCaptureOptions(arguments, options, error)) << error;
    return options;
}

// An every of 0 with a .png path means only the last frame is written, as framesToWrite(300, 0)
// giving {300} shows below; the seed stays unset unless one is asked for.
TEST(CaptureOptions, DefaultsAreThreeHundredFramesAt640x480FromTheStartCamera) {
    const CaptureOptions options = parsed({"--out", "a.png"});
    EXPECT_EQ(options.frames, 300);
    EXPECT_EQ(options.every, 0);
    EXPECT_EQ(options.width, 640);
    EXPECT_EQ(options.height, 480);
    EXPECT_EQ(options.camera.pitch, 0);
    EXPECT_EQ(options.camera.z, 0);
    EXPECT_FALSE(options.seed.has_value());
    EXPECT_EQ(options.outKind, OutputKind::pictures);
}

TEST(CaptureOptions, EveryValueIsTaken) {
    const CaptureOptions options =
        parsed({"--frames", "120", "--every=30", "--keys", "k.txt", "--camera", "20,-1.5,0,-3,2",
                "--seed", "4294967295", "--size", "320x240", "--out", "shots/Fall.GIF"});
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(options.every, 30);
    EXPECT_EQ(options.keysPath, "k.txt");
    EXPECT_EQ(options.camera.pitch, 20.0f);
    EXPECT_EQ(options.camera.yaw, -1.5f);
    EXPECT_EQ(options.camera.x, 0.0f);
    EXPECT_EQ(options.camera.y, -3.0f);
    EXPECT_EQ(options.camera.z, 2.0f);
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_EQ(options.width, 320);
    EXPECT_EQ(options.height, 240);
    EXPECT_EQ(options.outPath, "shots/Fall.GIF");
    EXPECT_EQ(options.outKind, OutputKind::animation);
}

// The default every depends on the ending: 1 for .gif here, and 0 for .png in the defaults test.
TEST(CaptureOptions, AnAnimationShowsEveryFrameUnlessToldOtherwise) {
    EXPECT_EQ(parsed({"--out", "a.gif"}).every, 1);
    EXPECT_EQ(parsed({"--out", "a.gif", "--every", "5"}).every, 5);
}

// --help is accepted even beside a refused --frames 0 and with no --out.
TEST(CaptureOptions, HelpNeedsNothingElse) {
    EXPECT_TRUE(parsed({"--frames", "0", "--help"}).help);
    EXPECT_TRUE(parsed({"-h"}).help);
}

// A refused value is quoted after 'not'; a flag with no value at all gets the message without the
// quote. A path whose name is only the ending is refused in either letter case and under any
// directory.
TEST(CaptureOptions, BadArgumentsSayWhatWasExpected) {
    const struct {
        Arguments arguments;
        std::string message;
    } cases[] = {
        {{"--out", "a.png", "--frames", "0"},
         "--frames needs a whole number of frames from 1 to 999999, not '0'"},
        {{"--out", "a.png", "--frames", "-3"},
         "--frames needs a whole number of frames from 1 to 999999, not '-3'"},
        {{"--out", "a.png", "--frames", "1000000"},
         "--frames needs a whole number of frames from 1 to 999999, not '1000000'"},
        {{"--out", "a.png", "--frames", "12x"},
         "--frames needs a whole number of frames from 1 to 999999, not '12x'"},
        {{"--out", "a.png", "--frames"},
         "--frames needs a whole number of frames from 1 to 999999"},
        {{"--out", "a.png", "--every", "0"},
         "--every needs a whole number from 1 to 999999, not '0'"},
        {{"--out", "a.png", "--camera", "1,2,3,4"},
         "--camera needs PITCH,YAW,X,Y,Z: five numbers, the pitch from -90 to 90, not '1,2,3,4'"},
        {{"--out", "a.png", "--camera", "1,2,3,4,5,6"},
         "--camera needs PITCH,YAW,X,Y,Z: five numbers, the pitch from -90 to 90, not '1,2,3,4,5,6'"},
        {{"--out", "a.png", "--camera", "91,0,0,0,0"},
         "--camera needs PITCH,YAW,X,Y,Z: five numbers, the pitch from -90 to 90, not '91,0,0,0,0'"},
        {{"--out", "a.png", "--camera", "0,nan,0,0,0"},
         "--camera needs PITCH,YAW,X,Y,Z: five numbers, the pitch from -90 to 90, not '0,nan,0,0,0'"},
        {{"--out", "a.png", "--seed", "-1"},
         "--seed needs a whole number from 0 to 4294967295, not '-1'"},
        {{"--out", "a.png", "--size", "640*480"},
         "--size needs WIDTHxHEIGHT, each from 16 to 4096, e.g. 640x480, not '640*480'"},
        {{"--out", "a.png", "--size", "8x8"},
         "--size needs WIDTHxHEIGHT, each from 16 to 4096, e.g. 640x480, not '8x8'"},
        {{"--out", "a.jpg"}, "--out needs a path ending in .png or .gif, not 'a.jpg'"},
        {{"--out", "shots/.png"}, "--out needs a path ending in .png or .gif, not 'shots/.png'"},
        {{"--out", "shots/.PNG"}, "--out needs a path ending in .png or .gif, not 'shots/.PNG'"},
        {{"--out", ".Gif"}, "--out needs a path ending in .png or .gif, not '.Gif'"},
        {{"--out", "a/b/.gif"}, "--out needs a path ending in .png or .gif, not 'a/b/.gif'"},
        {{"--frames", "10"},
         "--out PATH is needed: where to write the pictures (.png) or the animation (.gif)"},
        {{"--out", "a.png", "--fps", "30"}, "unknown option '--fps'"},
        {{"--out", "a.png", "drapeB"}, "unknown option 'drapeB'"},
        {{"--out", "a.png", "--out", "b.png"}, "--out is given twice"},
        // What a refused value quotes: control bytes as escapes, cut short.
        {{"--out", "a\x1b[2J.jpg"},
         "--out needs a path ending in .png or .gif, not 'a\\x1b[2J.jpg'"},
        {{"--out", "a.png", "--frames", "1\r2"},
         "--frames needs a whole number of frames from 1 to 999999, not '1\\r2'"},
        {{"--out", "a.png", "--\x1b]0;x\x07"}, "unknown option '--\\x1b]0;x\\x07'"},
        {{"--out", "a.png", "--size=16x16\xc2\x9b"},
         "--size needs WIDTHxHEIGHT, each from 16 to 4096, e.g. 640x480, not '16x16\\xc2\\x9b'"},
        {{"--out", "a.png", "--seed", std::string(100000, '9')},
         "--seed needs a whole number from 0 to 4294967295, not '" + std::string(60, '9') + "…'"},
    };
    // SCOPED_TRACE tags any failure with the expected message, so a failing case can be told apart
    // from the rest.
    for (const auto& badCase : cases) {
        SCOPED_TRACE(badCase.message);
        CaptureOptions options;
        std::string error;
        EXPECT_FALSE(parseCaptureOptions(badCase.arguments, options, error));
        EXPECT_EQ(error, badCase.message);
    }
}

// The expected frames are the multiples of every up to frames, followed by frames itself when it
// is not already among them. For example, 250 with every 100 gives 100, 200, 250, while every 0,
// or an every past the last frame, leaves only the last.
TEST(CaptureOutput, EveryKthFrameIsWrittenAndTheLastAlways) {
    EXPECT_EQ(framesToWrite(300, 0), (std::vector<int>{300}));
    EXPECT_EQ(framesToWrite(300, 100), (std::vector<int>{100, 200, 300}));
    EXPECT_EQ(framesToWrite(250, 100), (std::vector<int>{100, 200, 250}));
    EXPECT_EQ(framesToWrite(3, 1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(framesToWrite(50, 100), (std::vector<int>{50}));
}

// The expected paths put the number, six digits with leading zeros, before the last dot only; dots
// in the directory and earlier in the name stay where they are.
TEST(CaptureOutput, SeveralPicturesAreNumberedBeforeTheEnding) {
    EXPECT_EQ(numberedPath("shots/drape.png", 120), "shots/drape-000120.png");
    EXPECT_EQ(numberedPath("v1.2/a.b.png", 999999), "v1.2/a.b-999999.png");
}

TEST(CaptureOptions, TheClothHashMakesThePicturesOptional) {
    struct Case {
        Arguments arguments;
        bool accepted;
        bool hash;
        std::string out;
    };
    // With --cloth-hash, --out may be left out and outPath stays empty; given both, both are kept;
    // with neither, the usual --out error comes back.
    const Case cases[] = {
        {{"--cloth-hash"}, true, true, ""},
        {{"--frames", "5", "--cloth-hash", "--out", "a.png"}, true, true, "a.png"},
        {{"--out", "a.png"}, true, false, "a.png"},
        {{"--frames", "5"}, false, false, ""},
    };
    for (const Case& c : cases) {
        CaptureOptions options;
        std::string error;
        EXPECT_EQ(parseCaptureOptions(c.arguments, options, error), c.accepted) << error;
        // A refused list is checked only by its error text.
        if (!c.accepted) {
            EXPECT_EQ(
                error,
                "--out PATH is needed: where to write the pictures (.png) or the animation (.gif)");
            continue;
        }
        EXPECT_EQ(options.printClothHash, c.hash);
        EXPECT_EQ(options.outPath, c.out);
    }
}

}  // namespace
