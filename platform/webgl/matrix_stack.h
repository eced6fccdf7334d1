#pragma once
// One of GL's matrix stacks (modelview or projection): the current matrix on
// top of up to maxMatrixStackDepth - 1 saved ones. A push on a full stack or
// a pop of the last matrix changes nothing and reports GL's error, as GL
// does.

#include "platform/webgl/matrix4.h"

// Room for 32 matrices in each stack, as the desktop's GL gives both.
inline constexpr int maxMatrixStackDepth = 32;

class MatrixStack {
public:
    MatrixStack() { matrices_[0] = identityMatrix(); }

    const Matrix4& top() const { return matrices_[depth_ - 1]; }
    Matrix4& top() { return matrices_[depth_ - 1]; }
    int depth() const { return depth_; }

    // False when the stack is full (GL_STACK_OVERFLOW).
    bool push();
    // False when only the current matrix is left (GL_STACK_UNDERFLOW).
    bool pop();

private:
    Matrix4 matrices_[maxMatrixStackDepth];
    int depth_ = 1;
};
