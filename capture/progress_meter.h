#pragma once
// The progress line of a long capture on a terminal: frames done, frames a
// second and the time left, redrawn in place a few times a second. Silent
// when standard error is not a terminal, and for captures that end within
// the first second.

#include <chrono>
#include <string>

class ProgressMeter {
public:
    ProgressMeter(std::string label, int totalFrames);
    // After each frame drawn.
    void frameDone(int framesDone);
    // Removes the line, if one was shown.
    void finish();

private:
    using Clock = std::chrono::steady_clock;
    std::string label_;
    int totalFrames_;
    bool onTerminal_;
    bool shown_ = false;
    Clock::time_point start_;
    Clock::time_point lastShown_;
};

// "frame 123 of 300, 45.6 frames/s, 0:04 left": the line's text, kept apart from
// the clock for the tests.
std::string progressText(int framesDone, int totalFrames, double secondsSpent);
