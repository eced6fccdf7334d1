// One picture test: runs a capture command that writes ACTUAL, then compares
// ACTUAL with the GOLDEN picture.
//
//   capture_picture_check GOLDEN ACTUAL DIFF -- COMMAND [ARGUMENTS...]
//
// Pictures match when no more than maximumDifferingPixels pixels differ by
// more than channelTolerance in any channel: the software renderer gives the
// same pixels for the same inputs, and the margin only absorbs rasterisation
// details that may change between Mesa releases. On a mismatch ACTUAL stays,
// DIFF shows the differing pixels in magenta over a dimmed ACTUAL, and both
// paths are printed; on a match both are removed.
//
// With DRAPE_REFRESH_GOLDENS=1 in the environment ACTUAL replaces GOLDEN
// instead (after an intended change to what is drawn).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "capture/png_file.h"

namespace {

constexpr int channelTolerance = 16;
constexpr long maximumDifferingPixels = 200;

int failure(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

bool runCommand(char** command) {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        execv(command[0], command);
        std::fprintf(stderr, "cannot run %s: %s\n", command[0], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return in.good() && out.good();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || std::string(argv[4]) != "--") {
        return failure("usage: capture_picture_check GOLDEN ACTUAL DIFF -- COMMAND [ARGUMENTS...]");
    }
    const std::string goldenPath = argv[1];
    const std::string actualPath = argv[2];
    const std::string diffPath = argv[3];
    std::remove(actualPath.c_str());
    std::remove(diffPath.c_str());
    if (!runCommand(argv + 5)) return failure(std::string("the capture failed: ") + argv[5]);

    const char* refresh = std::getenv("DRAPE_REFRESH_GOLDENS");
    if (refresh != nullptr && std::string(refresh) == "1") {
        if (!copyFile(actualPath, goldenPath)) return failure("cannot refresh " + goldenPath);
        std::remove(actualPath.c_str());
        std::printf("refreshed %s\n", goldenPath.c_str());
        return 0;
    }

    RgbPicture golden;
    RgbPicture actual;
    std::string error;
    if (!readPng(goldenPath, golden, error) || !readPng(actualPath, actual, error))
        return failure(error);
    if (golden.width != actual.width || golden.height != actual.height) {
        return failure("actual picture " + actualPath + " is " + std::to_string(actual.width) +
                       "x" + std::to_string(actual.height) + ", the golden " + goldenPath + " " +
                       std::to_string(golden.width) + "x" + std::to_string(golden.height));
    }

    RgbPicture diff = actual;
    long differing = 0;
    int largest = 0;
    for (std::size_t at = 0; at < actual.rgb.size(); at += 3) {
        int worst = 0;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            worst = std::max(worst, std::abs(actual.rgb[at + channel] - golden.rgb[at + channel]));
        }
        largest = std::max(largest, worst);
        const bool differs = worst > channelTolerance;
        if (differs) ++differing;
        const unsigned char dim = static_cast<unsigned char>(
            (actual.rgb[at] + actual.rgb[at + 1] + actual.rgb[at + 2]) / 9);
        diff.rgb[at] = differs ? 255 : dim;
        diff.rgb[at + 1] = differs ? 0 : dim;
        diff.rgb[at + 2] = differs ? 255 : dim;
    }
    std::printf(
        "%ld pixels differ by more than %d (at most %ld allowed); largest channel difference %d\n",
        differing, channelTolerance, maximumDifferingPixels, largest);
    if (differing <= maximumDifferingPixels) {
        std::remove(actualPath.c_str());
        return 0;
    }
    if (!writePngFile(diffPath, diff, error)) return failure(error);
    std::printf(
        "golden:     %s\nactual:     %s\ndifference: %s (magenta: differing pixels)\n"
        "If the change is intended: DRAPE_REFRESH_GOLDENS=1 ctest --preset release -R capture.picture\n",
        goldenPath.c_str(), actualPath.c_str(), diffPath.c_str());
    return 1;
}
