#include "render/shapes.h"

void forgetShapeCache() {}
