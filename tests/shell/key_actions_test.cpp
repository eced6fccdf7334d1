// The held-key actions, pass by pass, with the figures the program must give.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cloth/ball.h"
#include "cloth/cloth_state.h"
#include "render/camera.h"
#include "render/render_frame.h"
#include "shell/ball_keys.h"
#include "shell/key_actions.h"
#include "tests/shell/shell_test_state.h"

namespace {

using KeysHeld = std::vector<int>;

// Holds exactly the given keys for one pass of the loop's key actions.
void runPass(const KeysHeld& keys) {
    std::fill(std::begin(keyDown), std::end(keyDown), false);
    for (const int key : keys) keyDown[key] = true;
    ASSERT_TRUE(applyKeyActions());
}

std::vector<KeysHeld> repeated(const KeysHeld& keys, int passes) {
    return std::vector<KeysHeld>(static_cast<std::size_t>(passes), keys);
}

struct PassCase {
    std::string name;
    std::vector<KeysHeld> passes;
    std::function<void()> expectState;
};

class KeyActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetShellState();
        // A built window, as the loop always has one: the cloth at rest.
        ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, false));
    }
};

TEST_F(KeyActionsTest, PassesWithKeysHeld) {
    // Expected figures are the double-precision terms rounded to float,
    // worked out apart from the program.
    const float wForwardZ = 0x1.999992p-3f;   // 0.19999994
    const float wForwardX = 0x1.4e00eep-13f;  // 0.00015927, since cos(90 * 3.14/180) is not 0
    const float dSidewaysX = -0x1.999978p-3f; // -0.19999975
    const float dSidewaysZ = 0x1.4e00e8p-12f; // 0.00031853
    const float ballStepA = 0.03f;

    const PassCase cases[] = {
        {"Page Up stops at exactly -90", repeated({virtualKeyPageUp}, 60),
         [] { EXPECT_EQ(cameraPitch, -90.0f); }},
        {"Page Up stays at -90", repeated({virtualKeyPageUp}, 75),
         [] { EXPECT_EQ(cameraPitch, -90.0f); }},
        {"Page Down stops at exactly +90", repeated({virtualKeyPageDown}, 61),
         [] { EXPECT_EQ(cameraPitch, 90.0f); }},
        {"Page Up and Page Down cancel", repeated({virtualKeyPageUp, virtualKeyPageDown}, 10),
         [] { EXPECT_EQ(cameraPitch, 0.0f); }},
        {"W moves along the view", {{'W'}},
         [&] {
             EXPECT_EQ(cameraOffset.z, wForwardZ);
             EXPECT_EQ(cameraOffset.x, wForwardX);
             EXPECT_EQ(cameraOffset.y, 0.0f);
         }},
        {"Up moves like W when level", {{virtualKeyArrowUp}},
         [&] {
             EXPECT_EQ(cameraOffset.z, wForwardZ);
             EXPECT_EQ(cameraOffset.x, wForwardX);
         }},
        {"S is W backwards", {{'S'}},
         [&] {
             EXPECT_EQ(cameraOffset.z, -wForwardZ);
             EXPECT_EQ(cameraOffset.x, -wForwardX);
         }},
        {"W climbs when pitched", {{virtualKeyPageUp}, {'W'}},
         [] { EXPECT_LT(cameraOffset.y, 0.0f); }},
        {"Up stays level when pitched", {{virtualKeyPageUp}, {virtualKeyArrowUp}},
         [] { EXPECT_EQ(cameraOffset.y, 0.0f); }},
        {"A moves along x", {{'A'}},
         [] {
             EXPECT_EQ(cameraOffset.x, 0.2f);
             EXPECT_EQ(cameraOffset.z, 0.0f);
         }},
        {"D moves the other way, a little off", {{'D'}},
         [&] {
             EXPECT_EQ(cameraOffset.x, dSidewaysX);
             EXPECT_EQ(cameraOffset.z, dSidewaysZ);
         }},
        {"Right turns by the float 1.6", repeated({virtualKeyArrowRight}, 3),
         [] { EXPECT_EQ(cameraYaw, 1.6f + 1.6f + 1.6f); }},
        {"Left turns without bound", repeated({virtualKeyArrowLeft}, 300),
         [] { EXPECT_LT(cameraYaw, -479.0f); }},
        {"I moves the ball along +z", {{'I'}},
         [&] { EXPECT_EQ(ballPosition.z, ballStepA); }},
        {"L and J cancel, K and I cancel", {{'L', 'J', 'K', 'I'}},
         [] {
             EXPECT_EQ(ballPosition.x, 0.0f);
             EXPECT_EQ(ballPosition.z, 0.0f);
         }},
        {"P lifts the ball, O lowers it", {{'P'}, {'P'}, {'O'}},
         [&] { EXPECT_EQ(ballPosition.y, ballStepA); }},
        {"T puts the ball in front of the sheet", {{'T'}},
         [] {
             EXPECT_EQ(ballPosition.x, 0.0f);
             EXPECT_EQ(ballPosition.y, 0.0f);
             EXPECT_EQ(ballPosition.z, -9.0f);
         }},
        {"T comes after I in the same pass", {{'I', 'T'}},
         [] { EXPECT_EQ(ballPosition.z, -9.0f); }},
        {"R resets the cloth and nothing else", {{'I', 'W', 'R'}},
         [&] {
             EXPECT_EQ(initSceneCalls, 2);
             EXPECT_EQ(ballPosition.z, ballStepA);
             EXPECT_EQ(cameraOffset.z, wForwardZ);
             EXPECT_TRUE(pinEnabled);
         }},
        {"B held from the start does nothing until released", repeated({'B'}, 5),
         [] { EXPECT_TRUE(pinEnabled); }},
        {"B toggles once per press", {{'B'}, {}, {'B'}, {'B'}, {'B'}, {}, {}},
         [] {
             EXPECT_FALSE(pinEnabled);
             EXPECT_FALSE(pinKeyLatch);
         }},
        {"B pressed twice toggles twice", {{}, {'B'}, {}, {'B'}},
         [] {
             EXPECT_TRUE(pinEnabled);
             EXPECT_TRUE(pinKeyLatch);
         }},
    };

    for (const PassCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        resetShellState();
        ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, false));
        for (const KeysHeld& keys : testCase.passes) runPass(keys);
        testCase.expectState();
    }
}

TEST_F(KeyActionsTest, CameraMovesAddTheYawToItsRightAngleInDoublePrecision) {
    // Yaws of n presses of Right (n * 1.6f) where the yaw plus 90 or 180
    // rounded to float would move the camera by a different float. Expected
    // offsets after one pass of the key, from the double-precision terms.
    struct Case {
        int rightPresses;
        int key;
        ClothVector offset;
    };
    const Case cases[] = {
        {1, 'W', {-0x1.635af8p-8f, 0.0f, 0x1.99730ep-3f}},
        {1, virtualKeyArrowUp, {-0x1.635af8p-8f, 0.0f, 0x1.99730ep-3f}},
        {1, 'S', {0x1.635af8p-8f, 0.0f, -0x1.99730ep-3f}},
        {1, virtualKeyArrowDown, {0x1.635af8p-8f, 0.0f, -0x1.99730ep-3f}},
        {1, 'D', {-0x1.99754ap-3f, 0.0f, -0x1.58ebe6p-8f}},
        {7, 'W', {-0x1.3ccb5ap-5f, 0.0f, 0x1.91deccp-3f}},
        {7, virtualKeyArrowDown, {0x1.3ccb5ap-5f, 0.0f, -0x1.91deccp-3f}},
        {7, 'D', {-0x1.91eeeap-3f, 0.0f, -0x1.3b83ap-5f}},
        {40, 'S', {0x1.6fe6a4p-3f, 0.0f, -0x1.681deep-4f}},
        {40, virtualKeyArrowUp, {-0x1.6fe6a4p-3f, 0.0f, 0x1.681deep-4f}},
        {40, 'D', {-0x1.68b3e8p-4f, 0.0f, -0x1.6fc1e8p-3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rightPresses << " presses of Right, key " << c.key);
        resetShellState();
        ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, false));
        for (int press = 0; press < c.rightPresses; ++press) runPass({virtualKeyArrowRight});
        runPass({c.key});
        EXPECT_EQ(cameraOffset.x, c.offset.x);
        EXPECT_EQ(cameraOffset.y, c.offset.y);
        EXPECT_EQ(cameraOffset.z, c.offset.z);
    }
}

TEST_F(KeyActionsTest, BallStepFollowsTheGrid) {
    EXPECT_EQ(ballStep(), gridLast * 0.2f / 300);
    resetBall();
    EXPECT_EQ(ballPosition.z, -gridLast * 0.2f);
}

TEST_F(KeyActionsTest, GLowersTheNodeAfterTheLastGridLoop) {
    // After a frame the counter is one past the last column: node (1, 0).
    renderFrame();
    const float afterFrame = clothGrid[1][0].position.y;
    const float neighbour = clothGrid[0][gridLast].position.y;
    runPass({'G'});
    EXPECT_EQ(clothGrid[1][0].position.y, afterFrame - ballStep());
    EXPECT_EQ(clothGrid[0][gridLast].position.y, neighbour);

    // After a reset with no frame since, it is the last column of row 0.
    runPass({'R'});
    const float atRest = clothGrid[0][gridLast].position.y;
    runPass({'G'});
    EXPECT_EQ(clothGrid[0][gridLast].position.y, atRest - ballStep());
    EXPECT_EQ(clothGrid[1][0].position.y, atRest);
}

TEST_F(KeyActionsTest, F1RebuildsTheWindowInTheOtherModeOncePerKeyDown) {
    fakeCalls.clear();
    runPass({virtualKeyF1});
    EXPECT_TRUE(fullscreenMode);
    EXPECT_FALSE(keyDown[virtualKeyF1]);
    EXPECT_EQ(fakeLastWindowStyle, PlatformWindowStyle::fullscreen);
    EXPECT_EQ(initSceneCalls, 2);
    EXPECT_EQ(fakeLiveWindows, 1);
    EXPECT_EQ(fakeCalls.front(), "forgetShapeCache");

    // The flag was cleared, so the next pass does nothing.
    ASSERT_TRUE(applyKeyActions());
    EXPECT_EQ(initSceneCalls, 2);
}

TEST_F(KeyActionsTest, AFailedFullscreenToggleEndsTheProgram) {
    fakeFail(FakeStep::createWindow);
    keyDown[virtualKeyF1] = true;
    EXPECT_FALSE(applyKeyActions());
    EXPECT_EQ(fakeMessageBoxes.back().text, "Window Creation Error.");
    EXPECT_EQ(fakeLiveWindows, 0);
}

}  // namespace
