// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace hd {

/// One vertex of a generated mesh: position and normal in the mesh's own unit space.
struct MeshVertex {
  float px = 0, py = 0, pz = 0;
  float nx = 0, ny = 0, nz = 0;
};

/// Geometry built on the CPU once and uploaded by the scene renderer. Triangles unless `lines`.
struct MeshGeometry {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  bool lines = false;
};

/// The unit meshes the scene's MeshRenderer kinds stand for. Each fills the cube −0.5..0.5 so a
/// renderer's `size` is the object's extent in its own axes (a sphere of size 20 has radius 10).
/// Tessellation is kept low on purpose: the window must stay cheap on a software GL.
namespace scene_meshes {

/// UV sphere of radius 0.5: `segments` around, `rings` from pole to pole.
MeshGeometry Sphere(int segments = 12, int rings = 8);
/// Cube −0.5..0.5 with flat faces.
MeshGeometry Box();
/// Capped cylinder along y: radius 0.5, y −0.5..0.5.
MeshGeometry Cylinder(int segments = 16);
/// Horizontal torus (in the xz plane) whose tube centre line has radius 0.5 and whose tube is
/// 1 high. `tubeRatio` is the tube's thickness over the centre line's diameter (size.y / size.x
/// of the renderer), which keeps the tube round once the renderer's size stretches the mesh.
MeshGeometry Ring(float tubeRatio, int segments = 24, int sides = 8);
/// Square in the xy plane facing +z (toward the default camera).
MeshGeometry Quad();
/// A basket net as line segments: an open tube along y, wide at the top (radius 0.5) and
/// narrower at the bottom, knotted in diamonds.
MeshGeometry Net(int segments = 12, int rows = 4);

}  // namespace scene_meshes
}  // namespace hd
