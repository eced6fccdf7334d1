/*
 * Draws the capture's progress line on standard error, but only when it is a terminal. frameDone
 * redraws it at most every 250 ms, and only once a second has passed since construction, with text
 * from progressText. finish erases the line if it was drawn.
 */
#include "capture/progress_meter.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr std::chrono::milliseconds firstShown{1000};
constexpr std::chrono::milliseconds redrawn{250};

}  // namespace

std::string progressText(int framesDone, int totalFrames, double secondsSpent) {
    // With no time spent or no frames done the rate is 0, and the text leaves out the rate and the
    // time left instead of dividing by zero.
    const double rate = secondsSpent > 0 ? framesDone / secondsSpent : 0;
    char text[128];
    if (rate > 0) {
        // E.g. 123 of 300 at 45.6 frames/s: 177 / 45.6 is about 3.9, rounded to 4, shown as 0:04.
        const long secondsLeft = std::lround((totalFrames - framesDone) / rate);
        std::snprintf(text, sizeof text, "frame %d of %d, %.1f frames/s, %ld:%02ld left",
                      framesDone, totalFrames, rate, secondsLeft / 60, secondsLeft % 60);
    } else {
        std::snprintf(text, sizeof text, "frame %d of %d", framesDone, totalFrames);
    }
    return text;
}

ProgressMeter::ProgressMeter(std::string label, int totalFrames)
    : label_(std::move(label)),
      totalFrames_(totalFrames),
      onTerminal_(isatty(STDERR_FILENO) == 1),
      start_(Clock::now()),
      lastShown_(start_) {}

void ProgressMeter::frameDone(int framesDone) {
    if (!onTerminal_) return;
    const Clock::time_point now = Clock::now();
    if (now - start_ < firstShown || now - lastShown_ < redrawn) return;
    lastShown_ = now;
    shown_ = true;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // Carriage return and erase to the end of the line: the line is redrawn in place.
    std::fprintf(stderr, "\r\033[K%s: %s", label_.c_str(),
                 progressText(framesDone, totalFrames_, seconds).c_str());
    std::fflush(stderr);
}

void ProgressMeter::finish() {
    if (!shown_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    // Cleared so that a second finish writes nothing.
    shown_ = false;
}
