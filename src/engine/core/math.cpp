// Matrix helpers that are too long to inline: Euler composition and
// decomposition (z, then x, then y) and the general 4x4 inverse.
#include "engine/math.h"

namespace fizz {

// Builds rotation matrices from angles in degrees, recovers the angles, and inverts any 4x4
// matrix. Elements are stored as m[column][row], so the index order is the reverse of written
// maths. A rotation turns a point about z first, then x, then y, and eulerFromRotation relies on
// exactly that product: a change to one needs the matching change to the other.
Mat4 Mat4::rotationEuler(Vec3 deg) {
  const float ax = deg.x * kDegToRad, ay = deg.y * kDegToRad, az = deg.z * kDegToRad;
  const float sa = std::sin(ax), ca = std::cos(ax);
  const float sb = std::sin(ay), cb = std::cos(ay);
  const float sc = std::sin(az), cc = std::cos(az);
  Mat4 r;
  // Rows of Ry * Rx * Rz, written into columns.
  r.m[0][0] = cb * cc + sb * sa * sc;
  r.m[1][0] = -cb * sc + sb * sa * cc;
  r.m[2][0] = sb * ca;
  r.m[0][1] = ca * sc;
  r.m[1][1] = ca * cc;
  // The one element that depends on x alone, which is why the decomposition starts from it.
  r.m[2][1] = -sa;
  r.m[0][2] = -sb * cc + cb * sa * sc;
  r.m[1][2] = sb * sc + cb * sa * cc;
  r.m[2][2] = cb * ca;
  return r;
}

// Expects a pure rotation: scale left in the matrix would distort the sine read for x. The angles
// may differ from those put in while describing the same rotation.
Vec3 eulerFromRotation(const Mat4& r) {
  auto el = [&](int row, int col) { return r.m[col][row]; };
  float sx = -el(1, 2);
  // Rounding can push the value just past 1, where asin would return NaN.
  sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
  const float x = std::asin(sx);
  float y, z;
  // Both arguments of each atan2 carry the factor cos(x), which is not negative here and cancels.
  // With x = 0 and z = 30 they are 0.5 and 0.866, giving 30 back. Near zero cosine the ratio would
  // be noise.
  if (std::fabs(std::cos(x)) > 1e-5f) {
    z = std::atan2(el(1, 0), el(1, 1));
    y = std::atan2(el(0, 2), el(2, 2));
  } else {
    // Looking straight up or down, y and z turn about the same axis and only their combination is
    // known, so y takes it all: x = 90, y = 50, z = 20 comes back as y = 30, z = 0.
    z = 0;
    y = std::atan2(-el(2, 0), el(0, 0));
  }
  return {normalizeDegrees(x * kRadToDeg), normalizeDegrees(y * kRadToDeg), normalizeDegrees(z * kRadToDeg)};
}

// Divides the transposed cofactors by the determinant. All sixteen elements take part, so
// translation and projection terms are inverted too.
Mat4 Mat4::inverse() const {
  // Cofactor expansion on the flattened column-major array.
  float a[16], inv[16];
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) a[c * 4 + row] = m[c][row];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses the cofactors already computed for the first column. For a uniform scale of 2, inv[0]
  // is 4 and det is 2 * 4 = 8, so the first element becomes 4 / 8 = 0.5.
  const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 r;
  // A matrix with no usable inverse yields the default matrix, without any signal to the caller. A
  // uniform scale of 1e-7 already falls here, its determinant being about 1e-21.
  if (std::fabs(det) < 1e-20f) return r;
  const float invDet = 1.0f / det;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r.m[c][row] = inv[c * 4 + row] * invDet;
  return r;
}

}  // namespace fizz
