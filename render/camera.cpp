/*
 * Defines the camera state that the keys write and renderFrame reads.
 */
#include "render/camera.h"

float cameraPitch;
float cameraYaw;
ClothVector cameraOffset;
