// The frame of drapeD: the room, the ball, a marker cube, the unlit cloth and
// the table top, with the cloth's step run between the drawing calls. The
// ball and the table are drawn but the cloth does not feel them. Sizes are
// multiples of spacing and of the grid's last index, 25.
#include <GL/gl.h>

#include "cloth/ball.h"
#include "cloth/parameters.h"
#include "cloth/time_step.h"
#include "render/frame_pieces.h"
#include "render/render_frame.h"

bool renderFrame() {
    beginFrame();

    // centreCube takes the polygon mode the previous frame left: filled in a
    // new context's first frame, outlined after.
    drawCubeAt(0, 0, -25 * spacing, 0.25);
    // Left in GL_LINE; the ball sets its own mode.
    drawRoomBox(-25 * spacing, 25 * spacing, GL_NONE, GL_NONE);

    accumulateSpringForces();
    savePinnedNodes();

    // Leaves the polygon mode at GL_LINE, into the next frame.
    drawBall(ballPosition);

    integrateNodes();

    drawCubeAt(0, -12 * spacing, 0, 25 * spacing / 10);  // markerCube

    copyBackNextGrid();
    restorePinnedNodes();

    // Unlit, so no normals are needed.
    drawClothQuads(false);
    drawTableTop(25 * spacing / 4, -75 * spacing / 4, -125 * spacing / 4);

    glColor3f(1, 0, 0);
    passOverNodes();
    drawCubeAgain(-12 * spacing, 25 * spacing / 10);  // markerCube again, same place
    return true;
}
