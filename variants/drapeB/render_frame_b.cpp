// The frame of drapeB: the room, the fixed sphere, a marker cube and the
// unlit cloth, drawn heightOffset below where it is simulated, with the
// cloth's step run between the drawing calls. Sizes are multiples of spacing
// and of the grid's last index, 25. There is no table.
#include <GL/gl.h>

#include "cloth/parameters.h"
#include "cloth/time_step.h"
#include "render/frame_pieces.h"
#include "render/render_frame.h"

bool renderFrame() {
    beginFrame();

    // centreCube takes the polygon mode the previous frame left: filled in a
    // new context's first frame, outlined after.
    drawCubeAt(0, 0, -25 * spacing, 0.25);
    // Left in GL_LINE; the sphere sets its own mode.
    drawRoomBox(-25 * spacing, 25 * spacing, GL_NONE, GL_NONE);

    accumulateSpringForces();
    savePinnedNodes();

    // The sphere the cloth freezes on, drawn at its simulated centre
    // (0, 12, -5) lowered by heightOffset. Leaves GL_LINE for the rest of the
    // frame and the next one.
    drawBall({0, 0, -25 * spacing});

    integrateNodes();

    drawCubeAt(0, -12 * spacing, 0, 25 * spacing / 10);  // markerCube, red from the sphere

    copyBackNextGrid();
    restorePinnedNodes();

    drawClothQuads(false);

    glColor3f(1, 0, 0);
    passOverNodes();
    drawCubeAgain(-12 * spacing, 25 * spacing / 10);  // markerCube again, same place
    return true;
}
