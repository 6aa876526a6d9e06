// SPDX-License-Identifier: MIT
#include "platform/render/scene_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace hd {
namespace {

struct Bounds {
  float lo[3] = {1e9f, 1e9f, 1e9f};
  float hi[3] = {-1e9f, -1e9f, -1e9f};
};

Bounds BoundsOf(const MeshGeometry& g) {
  Bounds b;
  for (const MeshVertex& v : g.vertices) {
    const float p[3] = {v.px, v.py, v.pz};
    for (int i = 0; i < 3; ++i) {
      b.lo[i] = std::min(b.lo[i], p[i]);
      b.hi[i] = std::max(b.hi[i], p[i]);
    }
  }
  return b;
}

struct MeshCase {
  std::string name;
  std::function<MeshGeometry()> build;
  bool lines;
  /// Closed solids: every normal points away from the centre.
  bool outward;
  /// Extent the mesh must reach on each axis (it must fill its unit box there).
  float reach[3];
};

TEST(SceneMeshes, EveryMeshFitsItsUnitBoxWithValidIndicesAndNormals) {
  const MeshCase cases[] = {
      {"sphere", [] { return scene_meshes::Sphere(12, 8); }, false, true, {0.5f, 0.5f, 0.5f}},
      {"box", [] { return scene_meshes::Box(); }, false, true, {0.5f, 0.5f, 0.5f}},
      {"cylinder", [] { return scene_meshes::Cylinder(16); }, false, true, {0.5f, 0.5f, 0.5f}},
      {"ring", [] { return scene_meshes::Ring(0.08f); }, false, false, {0.54f, 0.5f, 0.54f}},
      {"quad", [] { return scene_meshes::Quad(); }, false, false, {0.5f, 0.5f, 0}},
      {"net", [] { return scene_meshes::Net(12, 4); }, true, false, {0.5f, 0.5f, 0.5f}},
  };
  for (const MeshCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshGeometry g = c.build();
    ASSERT_FALSE(g.vertices.empty());
    EXPECT_EQ(g.lines, c.lines);
    EXPECT_EQ(g.indices.size() % (c.lines ? 2 : 3), 0u);
    for (uint32_t i : g.indices)
      ASSERT_LT(i, g.vertices.size());
    const Bounds b = BoundsOf(g);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.hi[axis], c.reach[axis], 0.02f) << "axis " << axis;
      EXPECT_NEAR(b.lo[axis], -c.reach[axis], 0.02f) << "axis " << axis;
    }
    for (const MeshVertex& v : g.vertices) {
      EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-4f);
      if (c.outward) {
        EXPECT_GT(v.nx * v.px + v.ny * v.py + v.nz * v.pz, 0.0f);
      }
    }
    if (!c.lines) {
      // No degenerate triangles: the pole rows of the sphere are skipped, not kept as slivers.
      for (size_t t = 0; t < g.indices.size(); t += 3) {
        const MeshVertex& a = g.vertices[g.indices[t]];
        const MeshVertex& b2 = g.vertices[g.indices[t + 1]];
        const MeshVertex& d = g.vertices[g.indices[t + 2]];
        const float ux = b2.px - a.px, uy = b2.py - a.py, uz = b2.pz - a.pz;
        const float vx = d.px - a.px, vy = d.py - a.py, vz = d.pz - a.pz;
        const float cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
        ASSERT_GT(cx * cx + cy * cy + cz * cz, 1e-10f) << "triangle " << t / 3;
      }
    }
  }
}

TEST(SceneMeshes, SphereStaysAtTheCheapTessellation) {
  const MeshGeometry g = scene_meshes::Sphere(12, 8);
  EXPECT_EQ(g.vertices.size(), 13u * 9u);
  // 12 × 8 quads minus the 2 × 12 halves that collapse at the poles.
  EXPECT_EQ(g.indices.size() / 3, 12u * 8u * 2u - 24u);
}

TEST(SceneMeshes, RingTubeScalesToARoundTubeAtTheHoopsSize) {
  // The hoop is size [62.5, 5, 62.5]: centre line radius 31.25, tube radius 2.5.
  const float sx = 62.5f, sy = 5.0f;
  const MeshGeometry g = scene_meshes::Ring(sy / sx);
  float minR = 1e9f, maxR = 0;
  for (const MeshVertex& v : g.vertices) {
    const float r = std::hypot(v.px * sx, v.pz * sx);
    minR = std::min(minR, r);
    maxR = std::max(maxR, r);
    // Every vertex lies on the tube's circle round the centre line.
    EXPECT_NEAR(std::hypot(r - 31.25f, v.py * sy), 2.5f, 0.01f);
  }
  EXPECT_NEAR(minR, 31.25f - 2.5f, 0.01f);
  EXPECT_NEAR(maxR, 31.25f + 2.5f, 0.01f);
}

TEST(SceneMeshes, NetNarrowsTowardTheBottom) {
  const MeshGeometry g = scene_meshes::Net(12, 4);
  float topR = 0, bottomR = 1;
  for (const MeshVertex& v : g.vertices) {
    const float r = std::hypot(v.px, v.pz);
    if (v.py > 0.49f) topR = std::max(topR, r);
    if (v.py < -0.49f) bottomR = std::min(bottomR, r);
  }
  EXPECT_NEAR(topR, 0.5f, 1e-4f);
  EXPECT_LT(bottomR, 0.4f);
  // Every knot below the rim hangs from two strings.
  std::vector<int> degree(g.vertices.size(), 0);
  for (uint32_t i : g.indices)
    ++degree[i];
  for (size_t i = 12; i < g.vertices.size(); ++i)
    EXPECT_GE(degree[i], 2) << "knot " << i;
}

}  // namespace
}  // namespace hd
