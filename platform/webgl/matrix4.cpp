/*
 * Builds the fixed-function matrices in floats stored column by column, and applies them to points
 * and normals. Trigonometry and inversion are done in double and rounded once to float. operator*
 * and transformPoint use the same column-major layout that at() indexes. The Matrix3 that
 * normalMatrix returns is row-major, and transformVector reads it in that order.
 */
#include "platform/webgl/matrix4.h"

#include <cmath>
#include <numbers>

Matrix4 identityMatrix() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

// Element (row, column) is a's row dotted with b's column, k running 0..3; e.g. a translation
// times a rotation keeps the rotation's columns 0..2 and puts the offset in column 3.
Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 product;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, column);
            product.m[column * 4 + row] = sum;
        }
    }
    return product;
}

Vector4 transformPoint(const Matrix4& m, const Vector4& p) {
    return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12] * p.w,
            m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13] * p.w,
            m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14] * p.w,
            m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15] * p.w};
}

// Matrix3 is row-major, so each output component reads three consecutive elements.
Vector3 transformVector(const Matrix3& m, const Vector3& v) {
    return {m.m[0] * v.x + m.m[1] * v.y + m.m[2] * v.z, m.m[3] * v.x + m.m[4] * v.y + m.m[5] * v.z,
            m.m[6] * v.x + m.m[7] * v.y + m.m[8] * v.z};
}

Matrix4 rotationMatrix(float angleDegrees, float x, float y, float z) {
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    // A zero, infinite or NaN axis length leaves nothing to normalise by.
    if (length == 0 || !std::isfinite(length)) return identityMatrix();
    const double ux = x / length;
    const double uy = y / length;
    const double uz = z / length;
    // E.g. 90 degrees about (0, 0, 2): the axis becomes (0, 0, 1), c is nearly 0 and s is 1, so
    // column 0 is about (0, 1, 0) and (1, 0, 0) turns to (0, 1, 0).
    const double radians = angleDegrees * (std::numbers::pi / 180);
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double t = 1 - c;
    // Rows of R = u uᵀ (1 - c) + c I + s [u]×.
    const double rows[3][3] = {
        {ux * ux * t + c, ux * uy * t - uz * s, ux * uz * t + uy * s},
        {uy * ux * t + uz * s, uy * uy * t + c, uy * uz * t - ux * s},
        {uz * ux * t - uy * s, uz * uy * t + ux * s, uz * uz * t + c},
    };
    Matrix4 r = identityMatrix();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            r.m[column * 4 + row] = static_cast<float>(rows[row][column]);
    }
    return r;
}

Matrix4 translationMatrix(float x, float y, float z) {
    Matrix4 t = identityMatrix();
    // Elements 12..14 are rows 0..2 of column 3, so a point with w = 1 moves by (x, y, z).
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return t;
}

bool perspectiveMatrix(double fovyDegrees, double aspect, double zNear, double zFar,
                       Matrix4& result) {
    const double halfAngle = fovyDegrees * (std::numbers::pi / 360);
    const double sine = std::sin(halfAngle);
    const double depth = zFar - zNear;
    // Whole turns are tested in degrees: sin(pi) in double is not zero.
    if (depth == 0 || sine == 0 || std::fmod(fovyDegrees, 360.0) == 0 || aspect == 0) return false;
    // E.g. fovy 90, aspect 2, zNear 1, zFar 3: the cotangent is 1, so m[0] = 0.5, m[5] = 1, m[10]
    // = -2 and m[14] = -3; every other element stays zero.
    const double cotangent = std::cos(halfAngle) / sine;
    result = Matrix4{};
    result.m[0] = static_cast<float>(cotangent / aspect);
    result.m[5] = static_cast<float>(cotangent);
    result.m[10] = static_cast<float>(-(zFar + zNear) / depth);
    // Row 3, column 2: clip w becomes minus the eye-space z.
    result.m[11] = -1;
    result.m[14] = static_cast<float>(-2 * zNear * zFar / depth);
    return true;
}

Matrix3 normalMatrix(const Matrix4& modelview) {
    // The inverse of the block A is adj(A) / det(A), and the transpose of the
    // inverse is cof(A) / det(A): the cofactors, unchanged in place.
    const double a = modelview.at(0, 0), b = modelview.at(0, 1), c = modelview.at(0, 2);
    const double d = modelview.at(1, 0), e = modelview.at(1, 1), f = modelview.at(1, 2);
    const double g = modelview.at(2, 0), h = modelview.at(2, 1), i = modelview.at(2, 2);
    // cofactors[r * 3 + c] is the signed cofactor of element (r, c), already in Matrix3's
    // row-major order.
    const double cofactors[9] = {
        e * i - f * h, f * g - d * i, d * h - e * g, c * h - b * i, a * i - c * g,
        b * g - a * h, b * f - c * e, c * d - a * f, a * e - b * d,
    };
    // Expanding along the first row reuses the first three cofactors.
    const double determinant = a * cofactors[0] + b * cofactors[1] + c * cofactors[2];
    Matrix3 result{};
    if (determinant == 0 || !std::isfinite(determinant)) return result;
    for (int k = 0; k < 9; ++k) result.m[k] = static_cast<float>(cofactors[k] / determinant);
    return result;
}
