#pragma once
// A scene for shell tests: initScene and renderFrame do the cloth's part for
// real (so the shared loop counters end where the real ones leave them) and
// count their calls, with no drawing.

extern int initSceneCalls;
extern int renderFrameCalls;
// What the next initScene returns.
extern bool initSceneSucceeds;

void resetFakeScene();
