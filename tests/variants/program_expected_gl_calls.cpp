// The expected GL calls of a program, written from its tables: the calls
// every program makes in the same order, with the program's own values and
// without the pieces its frame lacks (expected_frame.h). Compiled for each
// program.

#include "tests/variants/expected_gl_calls.h"

#include "cloth/ball.h"
#include "cloth/cloth_state.h"
#include "cloth/random.h"
#include "cloth/rest_state.h"
#include "cloth/time_step.h"
#include "expected_frame.h"
#include "expected_values.h"
#include "render/camera.h"
#include "tests/support/gl_call_script.h"

static_assert(gridSize == expected::gridSize, "the program's grid is not the one its table gives");

namespace {

constexpr int lastIndex = expected::gridSize - 1;  // the grid's last row and column, by the table

// The window a program opens: 640 x 480, in a window or fullscreen alike.
constexpr int windowWidth = 640;
constexpr int windowHeight = 480;

template <bool programHasBall = expected::hasBall>
void putBallAtItsStart() {
    if constexpr (programHasBall) ballPosition = {0, 0, 0};
}

// Viewport and projection for a new client area: a 45-degree perspective
// from 0.1 (the float) to 100. The aspect is the program's choice of
// precision: width / height worked out in float.
void expectResizeViewport(GlCallScript& gl, int width, int height) {
    gl.glViewport(0, 0, width, height);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.gluPerspective(45, static_cast<float>(width) / static_cast<float>(height), 0.1f, 100);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
}

// initScene's GL state: smooth shading, the clear colour and depth, the
// depth test, the perspective hint, light 0's colours and position,
// lighting itself only in a lit program, light 0 on.
void expectInitScene(GlCallScript& gl) {
    if (expected::frontFacesOutlinedAtStart) gl.glPolygonMode(GL_FRONT, GL_LINE);
    gl.glShadeModel(GL_SMOOTH);
    gl.glClearColor(0, 0, 0, 0.5f);
    gl.glClearDepth(1.0);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LEQUAL);
    gl.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    gl.glLightfv(GL_LIGHT0, GL_SPECULAR, {1, 1, 1, 1});
    gl.glLightfv(GL_LIGHT0, GL_AMBIENT, {0, 0, 0, 1});
    gl.glLightfv(GL_LIGHT0, GL_DIFFUSE, {1, 1, 1, 1});
    gl.glLightfv(GL_LIGHT0, GL_POSITION, expected::lightPosition);
    if (expected::lit) gl.glEnable(GL_LIGHTING);
    gl.glEnable(GL_LIGHT0);
}

void expectCube(GlCallScript& gl, double side) { gl.solidBox(side, side, side); }

void expectCubeAt(GlCallScript& gl, float x, float y, float z, double side) {
    gl.glPushMatrix();
    gl.glTranslatef(x, y, z);
    expectCube(gl, side);
    gl.glPopMatrix();
}

// Where a node is drawn: heightOffset below where it is simulated.
void expectVertexAt(GlCallScript& gl, const ClothVector& node) {
    gl.glVertex3f(node.x, static_cast<float>(node.y - expected::heightOffset), node.z);
}

void expectMoveTo(GlCallScript& gl, const ClothVector& node) {
    gl.glTranslatef(node.x, static_cast<float>(node.y - expected::heightOffset), node.z);
}

void expectFrame(GlCallScript& gl, const ClothPositions& cloth) {
    const ExpectedFrame& frame = expected::frame;

    // Clear, the camera where a program starts it (no turn, no move), white,
    // and the light placed in the scene after the camera.
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glLoadIdentity();
    gl.glRotatef(0, 1, 0, 0);
    gl.glRotatef(0, 0, 1, 0);
    gl.glColor3ub(255, 255, 255);
    gl.glTranslatef(0, 0, 0);
    gl.glLightfv(GL_LIGHT0, GL_POSITION, expected::lightPosition);

    if (frame.centreCube) expectCubeAt(gl, 0, 0, frame.roomZ, *frame.centreCube);

    gl.glPushMatrix();
    gl.glTranslatef(0, 0, frame.roomZ);
    gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    expectCube(gl, frame.roomSide);
    if (frame.afterRoom) gl.glPolygonMode(frame.afterRoom->faces, frame.afterRoom->mode);
    gl.glPopMatrix();

    if (frame.ball) {
        gl.glColor3f(1, 0, 0);
        gl.glPushMatrix();
        gl.glTranslatef(frame.ball->x, frame.ball->y, frame.ball->z);
        gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        gl.solidSphere(1.0);
        gl.glPopMatrix();
        gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    }

    expectCubeAt(gl, 0, frame.markerY, 0, frame.markerSide);

    // The cloth: for column 0..gridLast - 1 (outer) and row 0..gridLast - 1
    // (inner), the quad of nodes (row, column), (row + 1, column),
    // (row + 1, column + 1), (row, column + 1).
    if (frame.clothColourCall) gl.glColor3f(1, 1, 1);
    gl.glBegin(GL_QUADS);
    for (int c = 0; c < lastIndex; ++c) {
        for (int r = 0; r < lastIndex; ++r) {
            if (frame.clothNormals) gl.glNormal3f(0, 0, -1);
            expectVertexAt(gl, cloth.at(r, c));
            expectVertexAt(gl, cloth.at(r + 1, c));
            expectVertexAt(gl, cloth.at(r + 1, c + 1));
            expectVertexAt(gl, cloth.at(r, c + 1));
        }
    }
    gl.glEnd();

    if (frame.table) {
        const TableTop& table = *frame.table;
        gl.glPushMatrix();
        gl.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        gl.glBegin(GL_QUADS);
        gl.glColor3f(1, 0, 0);
        gl.glVertex3f(-table.halfWidth, 0, table.nearZ);
        gl.glColor3f(0, 1, 0);
        gl.glVertex3f(table.halfWidth, 0, table.nearZ);
        gl.glColor3f(0, 0, 1);
        gl.glVertex3f(table.halfWidth, 0, table.farZ);
        gl.glColor3f(1, 1, 1);
        gl.glVertex3f(-table.halfWidth, 0, table.farZ);
        gl.glEnd();
        gl.glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        gl.glPopMatrix();
    }

    // Red, then for column 0..gridLast (outer) and row 0..gridLast (inner)
    // a move to the node between a push and a pop, with a cube there where
    // the program marks its nodes.
    gl.glColor3f(1, 0, 0);
    for (int c = 0; c <= lastIndex; ++c) {
        for (int r = 0; r <= lastIndex; ++r) {
            gl.glPushMatrix();
            expectMoveTo(gl, cloth.at(r, c));
            if (frame.nodeMarker) expectCube(gl, *frame.nodeMarker);
            gl.glPopMatrix();
        }
    }

    // The marker cube once more, at the same place, without push or pop.
    gl.glTranslatef(0, frame.markerY, 0);
    expectCube(gl, frame.markerSide);
}

}  // namespace

ClothPositions::ClothPositions() {
    for (int r = 0; r < gridSize; ++r) {
        for (int c = 0; c < gridSize; ++c) positions_.push_back(clothGrid[r][c].position);
    }
}

const ClothVector& ClothPositions::at(int nodeRow, int nodeColumn) const {
    return positions_[nodeRow * expected::gridSize + nodeColumn];
}

void startAsAProgramDoes() {
    cameraPitch = 0;
    cameraYaw = 0;
    cameraOffset = {0, 0, 0};
    pinEnabled = true;
    putBallAtItsStart();
    fixRandomSeed(glCallTraceSeed);
}

FirstFrames clothOfFirstFrames() {
    // initScene's cloth half and its seeding, then one step per frame.
    layClothAtRest();
    seedRandom();
    stepCloth();
    const ClothPositions first;
    stepCloth();
    return {first, ClothPositions()};
}

std::string expectedGlCalls(const FirstFrames& cloth) {
    GlCallScript gl;
    // A new render window sets its viewport and projection, then initScene
    // its GL state, in the new context.
    expectResizeViewport(gl, windowWidth, windowHeight);
    expectInitScene(gl);
    expectFrame(gl, cloth.first);
    expectFrame(gl, cloth.second);
    return gl.text();
}
