#pragma once
// The ball keys of the programs with a movable ball.

// Puts the ball at (0, 0, -gridLast * spacing), in front of the sheet.
// The ball starts at the origin; only the T key calls this.
void resetBall();
