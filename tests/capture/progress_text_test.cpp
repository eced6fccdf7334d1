#include <gtest/gtest.h>

#include "capture/progress_meter.h"

namespace {

TEST(ProgressText, FramesRateAndTimeLeftInMinutesAndSeconds) {
    // 150 frames in 2 s: 75 a second, 4850 left take 64.7 s.
    EXPECT_EQ(progressText(150, 5000, 2.0), "frame 150 of 5000, 75.0 frames/s, 1:05 left");
    EXPECT_EQ(progressText(300, 300, 4.0), "frame 300 of 300, 75.0 frames/s, 0:00 left");
    // No time measured yet: no rate to tell.
    EXPECT_EQ(progressText(0, 300, 0.0), "frame 0 of 300");
}

}  // namespace
