// The frame of drapeA: the room, a ball the user moves, a marker cube, the lit
// cloth and the table top, with the cloth's step run between the drawing
// calls. Sizes are multiples of spacing and of the grid's last index, 45.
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
    drawCubeAt(0, 0, -45 * spacing, 0.45);
    drawRoomBox(-45 * spacing, 45 * spacing, GL_FRONT_AND_BACK, GL_FILL);

    accumulateSpringForces();
    savePinnedNodes();

    // Leaves the polygon mode at GL_LINE, into the next frame.
    drawBall(ballPosition);

    integrateNodes();

    drawCubeAt(0, -22 * spacing, 0, 45 * spacing / 10);  // markerCube

    copyBackNextGrid();
    restorePinnedNodes();

    // Every quad faces -z whatever the cloth's shape; the table top that
    // follows sends no normal and takes the cloth's.
    drawClothQuads(true);
    drawTableTop(45 * spacing / 4, -135 * spacing / 4, -225 * spacing / 4);

    glColor3f(1, 0, 0);
    passOverNodes();
    drawCubeAgain(-22 * spacing, 45 * spacing / 10);  // markerCube again, same place
    return true;
}
