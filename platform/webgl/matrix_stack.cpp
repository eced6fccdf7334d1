/*
 * Push duplicates the top matrix into the next slot; pop only lowers depth_.
 */
#include "platform/webgl/matrix_stack.h"

bool MatrixStack::push() {
    if (depth_ == maxMatrixStackDepth) return false;
    matrices_[depth_] = matrices_[depth_ - 1];
    ++depth_;
    return true;
}

bool MatrixStack::pop() {
    if (depth_ == 1) return false;
    --depth_;
    return true;
}
