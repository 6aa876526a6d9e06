// SPDX-License-Identifier: MIT
#include "platform/render/scene_meshes.h"

#include <cmath>

namespace hd::scene_meshes {
namespace {

constexpr float kPi = 3.14159265358979323846f;

void Normalize(float& x, float& y, float& z) {
  const float len = std::sqrt(x * x + y * y + z * z);
  // A vector of almost no length is left as it is rather than divided by zero.
  if (len > 1e-12f) x /= len, y /= len, z /= len;
}

// Returns the index of the new vertex, for use in the index list.
uint32_t Push(MeshGeometry& g, float px, float py, float pz, float nx, float ny, float nz) {
  g.vertices.push_back({px, py, pz, nx, ny, nz});
  return static_cast<uint32_t>(g.vertices.size() - 1);
}

void Triangle(MeshGeometry& g, uint32_t a, uint32_t b, uint32_t c) {
  g.indices.insert(g.indices.end(), {a, b, c});
}

void Line(MeshGeometry& g, uint32_t a, uint32_t b) {
  g.indices.insert(g.indices.end(), {a, b});
}

}  // namespace

MeshGeometry Sphere(int segments, int rings) {
  MeshGeometry g;
  for (int r = 0; r <= rings; ++r) {
    const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
    const float y = std::cos(theta), ring = std::sin(theta);
    // The `<=` repeats the first column at the end, so the cells need no wrap-around. The default
    // 12 × 8 sphere has 13 × 9 = 117 vertices.
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float x = ring * std::cos(phi), z = ring * std::sin(phi);
      Push(g, 0.5f * x, 0.5f * y, 0.5f * z, x, y, z);
    }
  }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // `a` and `b` are the same column in neighbouring rows. With the first and last rows giving
      // one triangle per cell, the default sphere has 12 × (2 × 8 - 2) = 168.
      const uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
      const uint32_t b = a + row;
      // The pole rows collapse to a point: skip their degenerate halves.
      if (r != 0) Triangle(g, a, a + 1, b);
      if (r != rings - 1) Triangle(g, a + 1, b + 1, b);
    }
  }
  return g;
}

MeshGeometry Box() {
  MeshGeometry g;
  // Each face: its normal and two in-plane axes u, v with u × v = normal.
  struct Face {
    // With u × v = n the corners run counter-clockwise seen from outside. The mesh shader depends
    // on that, because it flips the normal of back faces.
    float n[3], u[3], v[3];
  };
  static constexpr Face kFaces[6] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const Face& f : kFaces) {
    // Each face has four vertices of its own, 24 in all, since a shared corner could not hold
    // three flat normals. The first corner of the +x face comes out at (0.5, -0.5, 0.5).
    const uint32_t first = static_cast<uint32_t>(g.vertices.size());
    for (const auto& c : kCorners) {
      float p[3];
      for (int i = 0; i < 3; ++i)
        p[i] = 0.5f * (f.n[i] + c[0] * f.u[i] + c[1] * f.v[i]);
      Push(g, p[0], p[1], p[2], f.n[0], f.n[1], f.n[2]);
    }
    Triangle(g, first, first + 1, first + 2);
    Triangle(g, first, first + 2, first + 3);
  }
  return g;
}

MeshGeometry Cylinder(int segments) {
  MeshGeometry g;
  // Side: its own vertices so the caps keep flat normals.
  for (int s = 0; s <= segments; ++s) {
    const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float x = std::cos(phi), z = std::sin(phi);
    Push(g, 0.5f * x, -0.5f, 0.5f * z, x, 0, z);
    Push(g, 0.5f * x, 0.5f, 0.5f * z, x, 0, z);
  }
  for (int s = 0; s < segments; ++s) {
    // Vertices come in pairs, bottom at 2s and top at 2s + 1, so the first segment joins 0, 1, 3
    // and 0, 3, 2.
    const uint32_t a = static_cast<uint32_t>(2 * s);
    Triangle(g, a, a + 1, a + 3);
    Triangle(g, a, a + 3, a + 2);
  }
  for (float side : {-1.0f, 1.0f}) {
    const uint32_t centre = Push(g, 0, 0.5f * side, 0, 0, side, 0);
    const uint32_t first = static_cast<uint32_t>(g.vertices.size());
    for (int s = 0; s < segments; ++s) {
      const float phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      Push(g, 0.5f * std::cos(phi), 0.5f * side, 0.5f * std::sin(phi), 0, side, 0);
    }
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = first + static_cast<uint32_t>(s);
      // The rim has no repeated vertex, so the last segment wraps back to the first.
      const uint32_t b = first + static_cast<uint32_t>((s + 1) % segments);
      Triangle(g, centre, a, b);
    }
  }
  return g;
}

MeshGeometry Ring(float tubeRatio, int segments, int sides) {
  MeshGeometry g;
  // A renderer size of (40, 4, 40) gives a ratio of 0.1 and a radial half-width of 0.05.
  // Stretched, the tube is 0.05 × 40 = 2 by 0.5 × 4 = 2, which is round. A ratio of zero or less
  // falls back to 0.08.
  const float radial = 0.5f * (tubeRatio > 0 ? tubeRatio : 0.08f);
  // Both loops repeat their first step at the end, so the default ring has 25 × 9 = 225 vertices
  // and the index loops need no wrap-around.
  for (int s = 0; s <= segments; ++s) {
    const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float ct = std::cos(theta), st = std::sin(theta);
    for (int k = 0; k <= sides; ++k) {
      const float phi = 2 * kPi * static_cast<float>(k) / static_cast<float>(sides);
      const float cp = std::cos(phi), sp = std::sin(phi);
      const float r = 0.5f + radial * cp;
      // The unit tube is an ellipse (radial × 0.5): its normal leans by the axes' ratio.
      float nx = cp / radial * ct, ny = sp / 0.5f, nz = cp / radial * st;
      Normalize(nx, ny, nz);
      Push(g, r * ct, 0.5f * sp, r * st, nx, ny, nz);
    }
  }
  const uint32_t row = static_cast<uint32_t>(sides + 1);
  for (int s = 0; s < segments; ++s) {
    for (int k = 0; k < sides; ++k) {
      const uint32_t a = static_cast<uint32_t>(s) * row + static_cast<uint32_t>(k);
      const uint32_t b = a + row;
      Triangle(g, a, b, a + 1);
      Triangle(g, a + 1, b, b + 1);
    }
  }
  return g;
}

MeshGeometry Quad() {
  MeshGeometry g;
  Push(g, -0.5f, -0.5f, 0, 0, 0, 1);
  Push(g, 0.5f, -0.5f, 0, 0, 0, 1);
  Push(g, 0.5f, 0.5f, 0, 0, 0, 1);
  Push(g, -0.5f, 0.5f, 0, 0, 0, 1);
  Triangle(g, 0, 1, 2);
  Triangle(g, 0, 2, 3);
  return g;
}

MeshGeometry Net(int segments, int rows) {
  MeshGeometry g;
  // From here on the indices are pairs, not triples, and the renderer draws them as GL_LINES.
  g.lines = true;
  constexpr float kBottomRadius = 0.3f;
  // Knots: row r at height 0.5 − r / rows, every other row turned half a mesh so the strings
  // cross in diamonds.
  for (int r = 0; r <= rows; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rows);
    // The radius shrinks evenly from 0.5 to 0.3: with four rows it is 0.5, 0.45, 0.4, 0.35, 0.3.
    const float radius = 0.5f + (kBottomRadius - 0.5f) * t;
    const float turn = (r % 2) * 0.5f;
    // There is no repeated column here; the links below wrap with a modulo instead.
    for (int s = 0; s < segments; ++s) {
      const float phi = 2 * kPi * (static_cast<float>(s) + turn) / static_cast<float>(segments);
      const float x = std::cos(phi), z = std::sin(phi);
      Push(g, radius * x, 0.5f - t, radius * z, x, 0, z);
    }
  }
  const uint32_t n = static_cast<uint32_t>(segments);
  for (int r = 0; r < rows; ++r) {
    const uint32_t top = static_cast<uint32_t>(r) * n, below = top + n;
    for (uint32_t s = 0; s < n; ++s) {
      // Down-left and down-right from each knot; an odd row sits half a mesh further round.
      const uint32_t left = (r % 2 == 0) ? (s + n - 1) % n : s;
      // With 12 segments, knot 0 of row 0 links to knots 11 and 0 below, which sit half a mesh to
      // either side. Knot 11 of row 1 links to 11 and 0. Adding n before subtracting 1 keeps the
      // unsigned value from wrapping at s = 0.
      const uint32_t right = (r % 2 == 0) ? s : (s + 1) % n;
      Line(g, top + s, below + left);
      Line(g, top + s, below + right);
    }
  }
  // The rim where the net hangs from the hoop.
  for (uint32_t s = 0; s < n; ++s)
    Line(g, s, (s + 1) % n);
  return g;
}

}  // namespace hd::scene_meshes
