#pragma once
// The ball keys of the programs with a movable ball.

// How far one pass of a ball key moves the ball (and the G key its node):
// gridLast * spacing / 300, from the current spacing.
float ballStep();

// Puts the ball at (0, 0, -gridLast * spacing), in front of the sheet.
// The ball starts at the origin; only the T key calls this.
void resetBall();
