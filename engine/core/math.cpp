/*
 * Does the arithmetic behind placing objects: Euler degrees become quaternions, quaternions become
 * the basis of affine matrices, and toEuler turns a rotation back into degrees. Matrix products
 * chain one space into the next. No step renormalises a quaternion, so rotate and toEuler need
 * unit ones.
 */
#include "engine/core/math.h"

#include <numbers>

namespace eng {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// fmod keeps the sign of its input, so -450 becomes -90 and then 270.
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360 in float, which is outside the range.
  if (d >= 360.0f) d -= 360.0f;
  // Values a hair below 360 are 0 in every sense a player can see.
  if (360.0f - d < 1e-4f) d = 0;
  if (d < 1e-4f) d = 0;
  return d;
}
}  // namespace

Quat Quat::axisAngle(Vec3 axis, float degrees) {
  float len = axis.magnitude();
  if (len == 0) return {};
  float half = degrees * kDegToRad * 0.5f;
  // Dividing by the length here lets the axis have any length but zero, which gives no rotation.
  float s = std::sin(half) / len;
  return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
}

Quat Quat::euler(Vec3 d) {
  // z first, then x, then y: q = qy * qx * qz
  return axisAngle({0, 1, 0}, d.y) * axisAngle({1, 0, 0}, d.x) * axisAngle({0, 0, 1}, d.z);
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Quat::rotate(Vec3 v) const {
  // v' = q v q*, expanded
  Vec3 u{x, y, z};
  auto cross = [](Vec3 a, Vec3 b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

Vec3 Quat::toEuler() const {
  // Inverse of euler(): rotation matrix of q = Ry * Rx * Rz.
  float m12 = 2 * (y * z - w * x);  // row 1, col 2
  // Rounding can push this just past 1, where asin would give NaN.
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::abs(sx) < 0.9999f) {
    float m02 = 2 * (x * z + w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same axis and only their combination
    // is known. All of it goes to z: 90, 30, 50 comes back as 90, 0, 20.
    float m01 = 2 * (x * y - w * z);
    float m00 = 1 - 2 * (y * y + z * z);
    ey = 0;
    ez = std::atan2(-m01, m00);
  }
  return {wrapDegrees(ex * kRadToDeg), wrapDegrees(ey * kRadToDeg), wrapDegrees(ez * kRadToDeg)};
}

// Scales first, then rotates, then moves: each basis column is a rotated axis times its scale.
Affine Affine::trs(Vec3 t, const Quat& q, Vec3 s) {
  Affine a;
  Vec3 bx = q.rotate({1, 0, 0}) * s.x;
  Vec3 by = q.rotate({0, 1, 0}) * s.y;
  Vec3 bz = q.rotate({0, 0, 1}) * s.z;
  a.m[0][0] = bx.x, a.m[1][0] = bx.y, a.m[2][0] = bx.z;
  a.m[0][1] = by.x, a.m[1][1] = by.y, a.m[2][1] = by.z;
  a.m[0][2] = bz.x, a.m[1][2] = bz.y, a.m[2][2] = bz.z;
  a.m[0][3] = t.x, a.m[1][3] = t.y, a.m[2][3] = t.z;
  return a;
}

Affine Affine::operator*(const Affine& o) const {
  Affine r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
      // The unstored bottom row is 0 0 0 1, so only the last column picks up this matrix's
      // translation.
      if (j == 3) v += m[i][3];
      r.m[i][j] = v;
    }
  }
  return r;
}

Affine Affine::inverse() const {
  const float(&a)[3][4] = m;
  float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
              a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
              a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  Affine r;
  if (det == 0) return r;  // a zero scale has no inverse; identity keeps callers finite
  float inv = 1.0f / det;
  r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
  r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
  r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
  r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
  r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
  r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
  r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
  r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
  r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
  // The old translation goes through the inverted basis and is negated, so the inverse takes that
  // point back to the origin.
  for (int i = 0; i < 3; ++i)
    r.m[i][3] = -(r.m[i][0] * a[0][3] + r.m[i][1] * a[1][3] + r.m[i][2] * a[2][3]);
  return r;
}

}  // namespace eng
