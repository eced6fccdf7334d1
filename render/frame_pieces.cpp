/*
 * Implements the drawing steps that each program's frame strings together. The cloth and node
 * walks use the shared row and column counters and leave them at their end values for later code
 * such as the G key. The polygon mode set here carries from one piece, and one frame, into the
 * next.
 */
#include "render/frame_pieces.h"

#include "cloth/cloth_state.h"
#include "program_parameters.h"
#include "render/camera.h"
#include "render/shapes.h"

namespace {

// Where a node is drawn: programs that simulate the cloth above the scene
// draw it heightOffset lower (0 in drapeA, which changes nothing).
void sendDrawnVertex(const ClothNode& node) {
    glVertex3f(node.position.x, node.position.y - heightOffset, node.position.z);
}

void walkNodes(bool drawMarker, double side) {
    // Inclusive bounds visit all (gridLast + 1)^2 nodes and leave column and row at gridLast + 1.
    for (column = 0; column <= gridLast; ++column) {
        for (row = 0; row <= gridLast; ++row) {
            const ClothVector& p = clothGrid[row][column].position;
            glPushMatrix();
            glTranslatef(p.x, p.y - heightOffset, p.z);
            // With drawMarker false, the push, translate and pop still reach GL.
            if (drawMarker) solidBox(side, side, side);
            glPopMatrix();
        }
    }
}

}  // namespace

void beginFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glRotatef(cameraPitch, 1, 0, 0);
    glRotatef(cameraYaw, 0, 1, 0);
    glColor3ub(255, 255, 255);
    // Rotations come before the translation, so the camera turns about the eye rather than about
    // the scene's origin.
    glTranslatef(cameraOffset.x, cameraOffset.y, cameraOffset.z);
    // Given in scene coordinates after the camera transform, so the light
    // stays where it is in the scene while the camera moves.
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
}

void drawCubeAt(float x, float y, float z, double side) {
    glPushMatrix();
    glTranslatef(x, y, z);
    solidBox(side, side, side);
    glPopMatrix();
}

void drawCubeAgain(float y, double side) {
    // There is no push here, so the translation stays on the current matrix and repeated calls
    // step further along y.
    glTranslatef(0, y, 0);
    solidBox(side, side, side);
}

void drawRoomBox(float centreZ, double side, GLenum restoredFaces, GLenum restoredMode) {
    glPushMatrix();
    glTranslatef(0, 0, centreZ);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    solidBox(side, side, side);
    // GL_NONE lets the caller keep GL_LINE in force after the room.
    if (restoredFaces != GL_NONE) glPolygonMode(restoredFaces, restoredMode);
    glPopMatrix();
}

void drawBall(const ClothVector& centre) {
    glColor3f(1, 0, 0);
    glPushMatrix();
    glTranslatef(centre.x, centre.y, centre.z);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    solidSphere(1.0);
    glPopMatrix();
    // This call sits outside the pop because polygon mode is not matrix state; GL_LINE stays into
    // the next frame.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

void drawClothQuads(bool sendNormal) {
    glColor3f(1, 1, 1);
    drawClothQuadsInCurrentColour(sendNormal);
}

void drawClothQuadsInCurrentColour(bool sendNormal) {
    glBegin(GL_QUADS);
    for (column = 0; column < gridLast; ++column) {
        for (row = 0; row < gridLast; ++row) {
            // One normal per quad is enough, since glNormal3f holds for all four vertices that
            // follow it.
            if (sendNormal) glNormal3f(0, 0, -1);
            sendDrawnVertex(clothGrid[row][column]);
            sendDrawnVertex(clothGrid[row + 1][column]);
            sendDrawnVertex(clothGrid[row + 1][column + 1]);
            sendDrawnVertex(clothGrid[row][column + 1]);
        }
    }
    glEnd();
}

void drawTableTop(float halfWidth, float nearZ, float farZ) {
    glPushMatrix();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_QUADS);
    glColor3f(1, 0, 0);
    glVertex3f(-halfWidth, 0, nearZ);
    glColor3f(0, 1, 0);
    glVertex3f(halfWidth, 0, nearZ);
    glColor3f(0, 0, 1);
    glVertex3f(halfWidth, 0, farZ);
    glColor3f(1, 1, 1);
    glVertex3f(-halfWidth, 0, farZ);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glPopMatrix();
}

void passOverNodes() { walkNodes(false, 0); }

void markNodes(double side) { walkNodes(true, side); }
