// Each program's frame on real GL against its table of expected values:
// the light, and that one frame is one step of the cloth. Written once and
// compiled for every program.

#include "cloth/random.h"
#include "cloth_fixture.h"
#include "tests/render/frame_fixture.h"

namespace {

using ProgramFrame = ProgramFrameTest;

// Light 0 on at the program's place, in every program; lighting itself on
// only where the program is lit, also after a frame.
TEST_F(ProgramFrame, LightAsTheProgramHasIt) {
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_EQ(glIsEnabled(GL_LIGHTING) == GL_TRUE, expected::lit);
    GLfloat position[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(sameBits(position[i], expected::lightPosition[i])) << i;
    renderFrame();
    EXPECT_EQ(glIsEnabled(GL_LIGHTING) == GL_TRUE, expected::lit);
}

struct Scenario {
    const char* name;
    int framesBefore;
    bool pins;
    ClothVector ball;
    bool nodeDragged;  // node (1, 0) pulled down between frames, as a key does
};

// The cloth as a frame leaves it: both grids and the two spares.
struct ClothAfter {
    NodeRecords cloth, next, spares;
};

// From initScene, which seeds the generator with the fixed seed (so that
// random pushes are the same in every run), the scenario's frames as plain
// steps, then `lastFrame`.
ClothAfter runScenario(const Scenario& scenario, void (*lastFrame)()) {
    EXPECT_TRUE(initScene());
    placeBall(scenario.ball);
    pinEnabled = scenario.pins;
    stepFrames(scenario.framesBefore);
    if (scenario.nodeDragged) clothGrid[1][0].position.y -= 0.5f;
    lastFrame();
    return {recordsOf(clothGrid), recordsOf(nextGrid), {pinnedNodeSave, pinnedNodeSave + 2}};
}

// renderFrame leaves the cloth exactly as stepCloth does: nothing that the
// drawing does between the phases changes the step.
TEST_F(ProgramFrame, OneFrameIsOneStep) {
    fixRandomSeed(29);
    const Scenario scenarios[] = {
        {"from rest", 0, true, {0, 0, 0}, false},
        {"after 80 frames", 80, true, {0, 0, 0}, false},
        {"without pins", 80, false, {0, 0, 0}, false},
        {"the ball in the sheet", 120, true, {0, 3.8f, -9}, false},
        {"a node dragged", 40, true, {0, 0, 0}, true},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        const ClothAfter stepped = runScenario(scenario, stepCloth);
        const ClothAfter drawn = runScenario(scenario, [] { renderFrame(); });
        EXPECT_TRUE(
            sameNodes("clothGrid", drawn.cloth.data(), stepped.cloth.data(), gridSize * gridSize));
        EXPECT_TRUE(
            sameNodes("nextGrid", drawn.next.data(), stepped.next.data(), gridSize * gridSize));
        EXPECT_TRUE(sameNodes("pinnedNodeSave", drawn.spares.data(), stepped.spares.data(), 2));
    }
    placeBall({0, 0, 0});
}

}  // namespace
