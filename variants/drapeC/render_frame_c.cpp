// The frame of drapeC: the room, the upright cloth drawn heightOffset below
// where it is simulated, a red cube on every node and a marker cube at the
// floor's drawn height, with the cloth's step run between the drawing calls.
// Sizes are multiples of spacing and of the grid's last index, 15. No centre
// cube, no ball, no table.
#include <GL/gl.h>

#include "cloth/parameters.h"
#include "cloth/time_step.h"
#include "render/frame_pieces.h"
#include "render/render_frame.h"

bool renderFrame() {
    beginFrame();

    // Only the room has both sides outlined. From here on, in this frame and
    // the next ones, front faces are outlines and back faces filled, so the
    // cloth shows which side faces the eye.
    drawRoomBox(-15 * spacing, 15 * spacing, GL_BACK, GL_FILL);

    accumulateSpringForces();
    savePinnedNodes();
    integrateNodes();

    // markerCube, white from beginFrame; redrawn red over itself below.
    drawCubeAt(0, -7 * spacing, 0, 15 * spacing / 10);

    copyBackNextGrid();
    restorePinnedNodes();

    // In the white that beginFrame set.
    drawClothQuadsInCurrentColour(false);

    glColor3f(1, 0, 0);
    // All markers share one size and so one cached display list.
    markNodes(15 * spacing / 50);
    // The marker cube once more, at the same place: the depth test's
    // GL_LEQUAL lets the red cover the white.
    drawCubeAgain(-7 * spacing, 15 * spacing / 10);
    return true;
}
