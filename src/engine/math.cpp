/*
 * Rotation and colour conversions: quaternions are built from angles, read back, applied and
 * blended, and colours go to and from hex text. Angles are in degrees at the interface and radians
 * inside.
 */
#include "engine/math.h"

#include <cstdio>

namespace engine {

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  // q = qy * qx * qz
  Quaternion qx = AngleAxis(ex, {1, 0, 0});
  // The rightmost factor acts first on a vector: z, then x, then y.
  Quaternion qy = AngleAxis(ey, {0, 1, 0});
  Quaternion qz = AngleAxis(ez, {0, 0, 1});
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

// Maps into 0 up to 360: -90 gives 270. Values just below 360 become 0, so tiny negative rounding
// errors don't read as a full turn.
static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 359.9995f) a = 0;
  return a;
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): rotation matrix of q = Ry * Rx * Rz.
  float m12 = 2 * (y * z - w * x);  // row 1, column 2
  float sx = -m12;
  // Rounding can push the value slightly past 1, where asin would return NaN.
  sx = Mathf::Clamp(sx, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    float m02 = 2 * (x * z + w * y);
    float m22 = 1 - 2 * (x * x + y * y);
    float m10 = 2 * (x * y + w * z);
    float m11 = 1 - 2 * (x * x + z * z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    float m01 = 2 * (x * y - w * z);
    float m00 = 1 - 2 * (y * y + z * z);
    // Gimbal lock: y and z turn about the same axis, so all of it is read as z.
    ey = 0;
    ez = std::atan2(-m01, m00);
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

// Rotates without building a matrix; this holds only for a unit quaternion.
Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 u{x, y, z};
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value. Angles below about 0.16 degrees come
  // back as 0.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b0, float t) {
  t = Mathf::Clamp01(t);
  Quaternion b = b0;
  float d = Dot(a, b);
  if (d < 0) {
    // Negating one end takes the shorter way round.
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations would divide by a sine close to zero, so they are blended linearly and
  // normalized.
  if (d > 0.9995f) {
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                 a.w + (b.w - a.w) * t};
    float n = std::sqrt(Dot(r, r));
    return {r.x / n, r.y / n, r.z / n, r.w / n};
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// On failure out is left untouched. "#FF8000" gives 1, 128/255, 0, with alpha 1 because six digits
// carry none.
bool Color::TryParseHtml(const std::string& text, Color& out) {
  std::string s = text;
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() != 6 && s.size() != 8) return false;
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

std::string Color::ToHtmlRGB() const {
  // Clamped so each channel fits two digits: 0.5 becomes 127.5, rounds to 128 and prints as 80.
  // Alpha is not written.
  auto c = [](float f) { return static_cast<int>(std::lround(Mathf::Clamp01(f) * 255.0f)); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", c(r), c(g), c(b));
  return buf;
}

}  // namespace engine
