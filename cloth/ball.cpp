/*
 * Defines the ball's centre; as a global it starts zero, at the origin.
 */
#include "cloth/ball.h"

ClothVector ballPosition;
