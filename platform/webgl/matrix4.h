#pragma once
// The 4 x 4 matrices of the fixed-function pipeline, in floats as GL keeps
// them, and the matrices that glRotatef, glTranslatef and gluPerspective
// multiply the current matrix by.
//
// Elements are stored column by column, as glLoadMatrixf takes them:
// element (row r, column c) is m[c * 4 + r]. Products are summed in the order
// of the index, k = 0..3, so the same inputs give the same bits everywhere.

struct Vector3 {
    float x, y, z;
};

struct Vector4 {
    float x, y, z, w;
};

struct Matrix4 {
    float m[16];
    float at(int row, int column) const { return m[column * 4 + row]; }
};

// The upper-left 3 x 3 block of a matrix, as normals need it; row-major:
// element (row r, column c) is m[r * 3 + c].
struct Matrix3 {
    float m[9];
};

Matrix4 identityMatrix();

// a · b: the matrix that applies b first, then a.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);

// m · (x, y, z, w).
Vector4 transformPoint(const Matrix4& m, const Vector4& point);

// m · (x, y, z).
Vector3 transformVector(const Matrix3& m, const Vector3& vector);

// glRotatef's matrix: a turn by `angleDegrees` counter-clockwise about the
// axis (x, y, z) seen from its tip, the axis normalised first. An axis of
// length zero gives the identity (no direction to turn about). Worked out in
// double, each element rounded once to float.
Matrix4 rotationMatrix(float angleDegrees, float x, float y, float z);

// glTranslatef's matrix.
Matrix4 translationMatrix(float x, float y, float z);

// gluPerspective's matrix: the field of view `fovyDegrees` in y, the aspect
// ratio width / height, and the distances to the near and far planes. Worked
// out in double and rounded to float, as a double matrix passed to GL is.
// False, with `result` untouched, where the matrix does not exist: an aspect
// of zero, equal planes, or a field of view of whole turns (0, 360, ...),
// whose half has no cotangent.
bool perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar,
                       Matrix4& result);

// The matrix that carries normals into eye coordinates: the inverse of the
// transpose of the modelview matrix's upper-left 3 x 3 block. A block that
// cannot be inverted gives the zero matrix: normals then vanish, and lighting
// leaves only its ambient terms, rather than dividing by zero.
Matrix3 normalMatrix(const Matrix4& modelview);
