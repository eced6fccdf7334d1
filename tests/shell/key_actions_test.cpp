// The held-key actions, pass by pass, with the figures the program must give.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cloth/ball.h"
#include "cloth/cloth_state.h"
#include "render/camera.h"
#include "render/render_frame.h"
#include "shell/key_actions.h"
#include "tests/cloth/cloth_test_support.h"
#include "tests/shell/shell_test_state.h"

namespace {

using KeysHeld = std::vector<int>;

// Holds exactly the given keys for one pass of the loop's key actions.
void runPass(const KeysHeld& keys) {
    // Every key is released first, so nothing held in an earlier pass carries over; an empty list
    // is a pass with no key down, which the B cases use to release B.
    std::fill(std::begin(keyDown), std::end(keyDown), false);
    for (const int key : keys) keyDown[key] = true;
    // applyKeyActions returns false when the program must end, as the failed-toggle test shows;
    // every pass here must carry on.
    ASSERT_TRUE(applyKeyActions());
}

// The same held keys for a run of passes: repeated({virtualKeyPageUp}, 60) is sixty passes, each
// holding only Page Up.
std::vector<KeysHeld> repeated(const KeysHeld& keys, int passes) {
    return std::vector<KeysHeld>(static_cast<std::size_t>(passes), keys);
}

// One scenario of the table: its passes run in order from a fresh shell state and window, then
// expectState checks the globals they left.
struct PassCase {
    std::string name;
    std::vector<KeysHeld> passes;
    std::function<void()> expectState;
};

class KeyActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Shell globals and fake counters start from their reset values; the table-driven tests
        // below reset again before every case.
        resetShellState();
        // A built window, as the loop always has one: the cloth at rest.
        ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, false));
    }
};

TEST_F(KeyActionsTest, PassesWithKeysHeld) {
    // Expected figures are the double-precision terms rounded to float,
    // worked out apart from the program.
    const float wForwardZ = 0x1.999992p-3f;    // 0.19999994
    const float wForwardX = 0x1.4e00eep-13f;   // 0.00015927, since cos(90 * 3.14/180) is not 0
    const float dSidewaysX = -0x1.999978p-3f;  // -0.19999975
    const float dSidewaysZ = 0x1.4e00e8p-12f;  // 0.00031853
    const float ballStepA = 0.03f;

    // Page Up lowers the pitch by 1.5 a pass (-37.5 to -39 in a later test), so 60 passes land
    // exactly on -90 and 75 must clamp there; 61 Page Down passes would reach 91.5 and must clamp
    // at 90.
    const PassCase cases[] = {
        {"Page Up stops at exactly -90", repeated({virtualKeyPageUp}, 60),
         [] { EXPECT_EQ(cameraPitch, -90.0f); }},
        {"Page Up stays at -90", repeated({virtualKeyPageUp}, 75),
         [] { EXPECT_EQ(cameraPitch, -90.0f); }},
        {"Page Down stops at exactly +90", repeated({virtualKeyPageDown}, 61),
         [] { EXPECT_EQ(cameraPitch, 90.0f); }},
        {"Page Up and Page Down cancel", repeated({virtualKeyPageUp, virtualKeyPageDown}, 10),
         [] { EXPECT_EQ(cameraPitch, 0.0f); }},
        {"W moves along the view",
         {{'W'}},
         [&] {
             // EXPECT_EQ on floats is exact, so each component must match the worked figure to the
             // last bit; with no pitch, W leaves y at exactly 0.
             EXPECT_EQ(cameraOffset.z, wForwardZ);
             EXPECT_EQ(cameraOffset.x, wForwardX);
             EXPECT_EQ(cameraOffset.y, 0.0f);
         }},
        {"Up moves like W when level",
         {{virtualKeyArrowUp}},
         [&] {
             EXPECT_EQ(cameraOffset.z, wForwardZ);
             EXPECT_EQ(cameraOffset.x, wForwardX);
         }},
        {"S is W backwards",
         {{'S'}},
         [&] {
             // S moves by the exact negation of W's terms.
             EXPECT_EQ(cameraOffset.z, -wForwardZ);
             EXPECT_EQ(cameraOffset.x, -wForwardX);
         }},
        // clang-format off
        {"W climbs when pitched up", {{virtualKeyPageUp}, {'W'}},
         // clang-format on
         [] {
             // y 0.2 * sin(-1.5 * 3.14 / 180); x and z the level terms times its cosine.
             EXPECT_TRUE(
                 sameBits(cameraOffset, {0x1.4de3a8p-13f, -0x1.56eebep-8f, 0x1.9975acp-3f}));
         }},
        // clang-format off
        {"Up stays level when pitched", {{virtualKeyPageUp}, {virtualKeyArrowUp}},
         // clang-format on
         [] { EXPECT_EQ(cameraOffset.y, 0.0f); }},
        {"A moves along x",
         {{'A'}},
         [] {
             // A lands on exactly 0.2 and 0, while D below is slightly off on both axes, so A and
             // D are not mirror images bit for bit.
             EXPECT_EQ(cameraOffset.x, 0.2f);
             EXPECT_EQ(cameraOffset.z, 0.0f);
         }},
        {"D moves the other way, a little off",
         {{'D'}},
         [&] {
             EXPECT_EQ(cameraOffset.x, dSidewaysX);
             EXPECT_EQ(cameraOffset.z, dSidewaysZ);
         }},
        {"Right turns by the float 1.6", repeated({virtualKeyArrowRight}, 3),
         [] { EXPECT_EQ(cameraYaw, 1.6f + 1.6f + 1.6f); }},
        {"Left turns without bound", repeated({virtualKeyArrowLeft}, 300),
         [] { EXPECT_LT(cameraYaw, -479.0f); }},
        {"I moves the ball along +z", {{'I'}}, [&] { EXPECT_EQ(ballPosition.z, ballStepA); }},
        {"L and J cancel, K and I cancel",
         {{'L', 'J', 'K', 'I'}},
         [] {
             // x and z each get one step of 0.03 each way in the same pass, which comes back to
             // exactly 0 from the origin.
             EXPECT_EQ(ballPosition.x, 0.0f);
             EXPECT_EQ(ballPosition.z, 0.0f);
         }},
        // clang-format off
        {"P lifts the ball, O lowers it", {{'P'}, {'P'}, {'O'}},
         // clang-format on
         [&] { EXPECT_EQ(ballPosition.y, ballStepA); }},
        {"T puts the ball in front of the sheet",
         {{'T'}},
         [] {
             // T places the ball at (0, 0, -9) wherever it was before.
             EXPECT_EQ(ballPosition.x, 0.0f);
             EXPECT_EQ(ballPosition.y, 0.0f);
             EXPECT_EQ(ballPosition.z, -9.0f);
         }},
        {"T comes after I in the same pass",
         {{'I', 'T'}},
         [] { EXPECT_EQ(ballPosition.z, -9.0f); }},
        {"R resets the cloth and nothing else",
         {{'I', 'W', 'R'}},
         [&] {
             EXPECT_EQ(initSceneCalls, 2);
             EXPECT_EQ(ballPosition.z, ballStepA);
             EXPECT_EQ(cameraOffset.z, wForwardZ);
             EXPECT_TRUE(pinEnabled);
         }},
        {"B held from the start does nothing until released", repeated({'B'}, 5),
         [] { EXPECT_TRUE(pinEnabled); }},
        // clang-format off
        {"B toggles once per press", {{'B'}, {}, {'B'}, {'B'}, {'B'}, {}, {}},
         // clang-format on
         [] {
             // B held from the start does nothing; the empty pass clears the latch; the next B
             // turns pins off and sets it; two more held passes add nothing; the empty passes
             // clear it again.
             EXPECT_FALSE(pinEnabled);
             EXPECT_FALSE(pinKeyLatch);
         }},
        // clang-format off
        {"B pressed twice toggles twice", {{}, {'B'}, {}, {'B'}},
         // clang-format on
         [] {
             // The first empty pass clears the latch, then each press toggles once, off and then
             // on; B is held in the last pass, so the latch stays set.
             EXPECT_TRUE(pinEnabled);
             EXPECT_TRUE(pinKeyLatch);
         }},
    };

    // Each case resets the state and builds a new window, so no case depends on what the one
    // before it left.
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
    // W and Up agree at pitch 0, and S and Down are their exact negations; D's terms differ from
    // W's in magnitude, not only in sign and axis.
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
        // Each press of Right is its own pass, so the yaw is the float sum of n steps of 1.6, as
        // in the Right case of the table above.
        for (int press = 0; press < c.rightPresses; ++press) runPass({virtualKeyArrowRight});
        runPass({c.key});
        EXPECT_EQ(cameraOffset.x, c.offset.x);
        EXPECT_EQ(cameraOffset.y, c.offset.y);
        EXPECT_EQ(cameraOffset.z, c.offset.z);
    }
}

TEST_F(KeyActionsTest, EveryCameraKeyAwayFromTheStart) {
    // Each camera key for one pass from four cameras: pitched up and down,
    // straight up and straight down (where Page Up, Page Down stop), turned
    // both ways and past 360, away from the origin. The expected figures are
    // the double-precision terms of each move added to the float components,
    // worked out apart from the program.
    struct CameraState {
        float pitch;
        float yaw;
        ClothVector offset;
    };
    // Start 2 sits at -90, where Page Up must not move it, with a yaw of 1000.8 that is never
    // wrapped; start 3 sits at +90, where Page Down stops, with a yaw of -1.6 that one Right
    // brings to exactly 0.
    const CameraState starts[] = {
        {-37.5f, 131.2f, {1.25f, -0.5f, 3.75f}},
        {60.0f, -250.4f, {-3.5f, 2.25f, 7.125f}},
        {-90.0f, 1000.8f, {0.1f, -0.2f, 0.3f}},
        {90.0f, -1.6f, {0.0f, 0.0f, 0.0f}},
    };
    struct Case {
        int start;
        int key;
        CameraState after;
    };
    // In every row Page Up and Page Down change only the pitch, by 1.5, Right and Left only the
    // yaw, by 1.6, and the move keys only the offset; Up, Down, A and D keep y, while W and S
    // change it with the pitch.
    const Case cases[] = {
        {0, virtualKeyPageUp, {-39.0f, 131.2f, {1.25f, -0.5f, 3.75f}}},
        {0, virtualKeyPageDown, {-36.0f, 131.2f, {1.25f, -0.5f, 3.75f}}},
        {0, 'W', {-37.5f, 131.2f, {0x1.216086p+0f, -0x1.3e4f6ap-1f, 0x1.d2a60ep+1f}}},
        {0, 'S', {-37.5f, 131.2f, {0x1.5e9f7ap+0f, -0x1.83612cp-2f, 0x1.ed59f2p+1f}}},
        {0, virtualKeyArrowUp, {-37.5f, 131.2f, {0x1.196912p+0f, -0.5f, 0x1.cf2cep+1f}}},
        {0, virtualKeyArrowDown, {-37.5f, 131.2f, {0x1.6696eep+0f, -0.5f, 0x1.f0d32p+1f}}},
        {0, virtualKeyArrowRight, {-37.5f, 132.8f, {1.25f, -0.5f, 3.75f}}},
        {0, virtualKeyArrowLeft, {-37.5f, 0x1.033332p+7f, {1.25f, -0.5f, 3.75f}}},
        {0, 'A', {-37.5f, 131.2f, {0x1.1e51e2p+0f, -0.5f, 0x1.f34808p+1f}}},
        {0, 'D', {-37.5f, 131.2f, {0x1.619e62p+0f, -0.5f, 0x1.ccb11cp+1f}}},
        {1, virtualKeyPageUp, {58.5f, -250.4f, {-3.5f, 2.25f, 7.125f}}},
        {1, virtualKeyPageDown, {61.5f, -250.4f, {-3.5f, 2.25f, 7.125f}}},
        {1, 'W', {60.0f, -250.4f, {-0x1.cc1036p+1f, 0x1.3629d8p+1f, 0x1.c5d7b2p+2f}}},
        {1, 'S', {60.0f, -250.4f, {-0x1.b3efcap+1f, 0x1.09d628p+1f, 0x1.ca284ep+2f}}},
        {1, virtualKeyArrowUp, {60.0f, -250.4f, {-0x1.d81abep+1f, 2.25f, 0x1.c3b06ap+2f}}},
        {1, virtualKeyArrowDown, {60.0f, -250.4f, {-0x1.a7e542p+1f, 2.25f, 0x1.cc4f96p+2f}}},
        {1, virtualKeyArrowRight, {60.0f, -0x1.f19998p+7f, {-3.5f, 2.25f, 7.125f}}},
        {1, virtualKeyArrowLeft, {60.0f, -252.0f, {-3.5f, 2.25f, 7.125f}}},
        {1, 'A', {60.0f, -250.4f, {-0x1.c8a416p+1f, 2.25f, 0x1.d40c7ep+2f}}},
        {1, 'D', {60.0f, -250.4f, {-0x1.b765bep+1f, 2.25f, 0x1.bbf1cp+2f}}},
        {2, virtualKeyPageUp, {-90.0f, 1000.8f, {0.1f, -0.2f, 0.3f}}},
        {2, virtualKeyPageDown, {-88.5f, 1000.8f, {0.1f, -0.2f, 0.3f}}},
        {2, 'W', {-90.0f, 1000.8f, {0x1.9a3dfp-4f, -0x1.999996p-2f, 0x1.333aa2p-2f}}},
        {2, 'S', {-90.0f, 1000.8f, {0x1.98f544p-4f, -0x1.1d28d4p-24f, 0x1.332bc6p-2f}}},
        {2, virtualKeyArrowUp, {-90.0f, 1000.8f, {0x1.2feef6p-2f, -0.2f, 0x1.57a1dep-2f}}},
        {2, virtualKeyArrowDown, {-90.0f, 1000.8f, {-0x1.8c88a6p-4f, -0.2f, 0x1.0ec48ap-2f}}},
        {2, virtualKeyArrowRight, {-90.0f, 0x1.f53332p+9f, {0.1f, -0.2f, 0.3f}}},
        {2, virtualKeyArrowLeft, {-90.0f, 999.2f, {0.1f, -0.2f, 0.3f}}},
        {2, 'A', {-90.0f, 1000.8f, {0x1.15fc4ap-3f, -0.2f, 0x1.a6c858p-4f}}},
        {2, 'D', {-90.0f, 1000.8f, {0x1.08834cp-4f, -0.2f, 0x1.fcc32cp-2f}}},
        {3, virtualKeyPageUp, {88.5f, -1.6f, {0.0f, 0.0f, 0.0f}}},
        {3, virtualKeyPageDown, {90.0f, -1.6f, {0.0f, 0.0f, 0.0f}}},
        {3, 'W', {90.0f, -1.6f, {0x1.32c94ap-18f, 0x1.999992p-3f, 0x1.4dddb2p-13f}}},
        {3, 'S', {90.0f, -1.6f, {-0x1.32c94ap-18f, -0x1.999992p-3f, -0x1.4dddb2p-13f}}},
        {3, virtualKeyArrowUp, {90.0f, -1.6f, {0x1.7838f2p-8f, 0.0f, 0x1.996e66p-3f}}},
        {3, virtualKeyArrowDown, {90.0f, -1.6f, {-0x1.7838f2p-8f, 0.0f, -0x1.996e66p-3f}}},
        {3, virtualKeyArrowRight, {90.0f, 0.0f, {0.0f, 0.0f, 0.0f}}},
        {3, virtualKeyArrowLeft, {90.0f, -3.2f, {0.0f, 0.0f, 0.0f}}},
        {3, 'A', {90.0f, -1.6f, {0x1.9970c2p-3f, 0.0f, -0x1.6dc9fep-8f}}},
        {3, 'D', {90.0f, -1.6f, {-0x1.996bf8p-3f, 0.0f, 0x1.82a7d8p-8f}}},
    };
    for (const Case& c : cases) {
        const CameraState& start = starts[c.start];
        SCOPED_TRACE(::testing::Message()
                     << "key " << c.key << " from pitch " << start.pitch << ", yaw " << start.yaw);
        resetShellState();
        ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, false));
        // Set after the window is built and the state reset, so the single pass starts from
        // exactly these figures.
        cameraPitch = start.pitch;
        cameraYaw = start.yaw;
        cameraOffset = start.offset;
        runPass({c.key});
        // All three are checked in every row, so a key that moves anything besides its own
        // quantity fails.
        EXPECT_TRUE(sameBits(cameraPitch, c.after.pitch));
        EXPECT_TRUE(sameBits(cameraYaw, c.after.yaw));
        EXPECT_TRUE(sameBits(cameraOffset, c.after.offset));
    }
}

// R resets the cloth and F1 rebuilds the window (resetting the cloth too);
// neither touches the camera, the ball or the pins, here switched off.
TEST_F(KeyActionsTest, RAndF1LeaveCameraBallAndPinsAsTheyWere) {
    // The braces make both elements int, so the initializer list has one element type.
    for (const int key : {int{'R'}, int{virtualKeyF1}}) {
        SCOPED_TRACE(::testing::Message() << "key " << key);
        resetShellState();
        ASSERT_TRUE(createRenderWindow(renderWindowTitle, 640, 480, 16, false));
        // An empty pass clears the latch, B turns the pins off, and another empty pass releases
        // it, so R and F1 both run with pins off and the latch clear.
        runPass({});
        runPass({'B'});
        runPass({});
        ASSERT_FALSE(pinEnabled);
        cameraPitch = -37.5f;
        cameraYaw = 131.2f;
        cameraOffset = {1.25f, -0.5f, 3.75f};
        ballPosition = {0.75f, -2.5f, -6.25f};
        // A node moved far from its place, so a cloth reset shows as its rest height of 4.5 again.
        clothGrid[1][0].position.y = 100;
        runPass({key});
        // One initScene from the case's window and one from the key: R's reset, or F1's rebuild.
        EXPECT_EQ(initSceneCalls, 2);
        EXPECT_FALSE(pinEnabled);
        EXPECT_FALSE(pinKeyLatch);
        EXPECT_TRUE(sameBits(cameraPitch, -37.5f));
        EXPECT_TRUE(sameBits(cameraYaw, 131.2f));
        EXPECT_TRUE(sameBits(cameraOffset, {1.25f, -0.5f, 3.75f}));
        EXPECT_TRUE(sameBits(ballPosition, {0.75f, -2.5f, -6.25f}));
        EXPECT_TRUE(sameBits(clothGrid[1][0].position.y, 4.5f)) << "the cloth was not reset";
    }
}

TEST_F(KeyActionsTest, GLowersTheNodeAfterTheLastGridLoop) {
    // After a frame the counter is one past the last column: node (1, 0).
    renderFrame();
    // The node G must lower after a frame, and its flat-index neighbour (0, gridLast), which must
    // stay put: G uses the counter left by the frame's grid walk, not the last node walked.
    const float afterFrame = clothGrid[1][0].position.y;
    const float neighbour = clothGrid[0][gridLast].position.y;
    runPass({'G'});
    // G lowers the node by 0.03, the same step the ball keys use here.
    EXPECT_EQ(clothGrid[1][0].position.y, afterFrame - 0.03f);
    EXPECT_EQ(clothGrid[0][gridLast].position.y, neighbour);

    // After a reset with no frame since, it is the last column of row 0.
    runPass({'R'});
    // R lays the cloth at rest and no frame runs, so G now reaches (0, gridLast); the last check
    // holds (1, 0) at that same rest height.
    const float atRest = clothGrid[0][gridLast].position.y;
    runPass({'G'});
    EXPECT_EQ(clothGrid[0][gridLast].position.y, atRest - 0.03f);
    EXPECT_EQ(clothGrid[1][0].position.y, atRest);
}

TEST_F(KeyActionsTest, F1RebuildsTheWindowInTheOtherModeOncePerKeyDown) {
    // The log is cleared so that front() is the first fake call of the F1 pass: the shape cache is
    // forgotten before anything else is logged.
    fakeCalls.clear();
    runPass({virtualKeyF1});
    EXPECT_TRUE(fullscreenMode);
    // The pass clears F1's key flag itself, with no key-up message.
    EXPECT_FALSE(keyDown[virtualKeyF1]);
    EXPECT_EQ(fakeLastWindowStyle, PlatformWindowStyle::fullscreen);
    EXPECT_EQ(initSceneCalls, 2);
    // One live window: the old window is gone, not left beside the new one.
    EXPECT_EQ(fakeLiveWindows, 1);
    EXPECT_EQ(fakeCalls.front(), "forgetShapeCache");

    // The flag was cleared, so the next pass does nothing.
    ASSERT_TRUE(applyKeyActions());
    EXPECT_EQ(initSceneCalls, 2);
}

TEST_F(KeyActionsTest, AFailedFullscreenToggleEndsTheProgram) {
    // The fake platform's window creation fails, so the rebuild F1 starts cannot finish.
    fakeFail(FakeStep::createWindow);
    keyDown[virtualKeyF1] = true;
    // false tells the loop to end; the user gets the creation error in a message box, and no
    // window is left alive.
    EXPECT_FALSE(applyKeyActions());
    EXPECT_EQ(fakeMessageBoxes.back().text, "Window Creation Error.");
    EXPECT_EQ(fakeLiveWindows, 0);
}

}  // namespace
