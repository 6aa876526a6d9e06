// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math3d.h"
#include "platform/render/scene_meshes.h"
#include "platform/scene/render_state.h"

namespace hd {

class Camera;
class Scene;

/// Draws the 3D scene with OpenGL 3.3 core: every active object with an enabled, visible
/// MeshRenderer as a generated unit mesh stretched to its size, lit by one directional light
/// plus ambient in its material's colour (with emission), and every playing ParticleEffect as
/// a burst of additive glowing points. Seen through the scene camera's view and projection.
///
/// A frame is two calls: Collect walks the scene on the CPU (no GL) and Submit issues the GL
/// calls, so a benchmark can time the two apart. Submit draws instanced: the solid items are
/// grouped by mesh, the see-through ones keep their far-to-near order and consecutive items of
/// one mesh share a call, so a frame costs one draw call per mesh kind (plus the see-through
/// runs and the particles) however many balls are on the board. A software GL pays per call
/// far more than per pixel. Meshes are built once in Init; a ring of a new
/// thickness gets its mesh the first time it is seen. After warm-up a frame allocates nothing:
/// the draw lists are cleared, not rebuilt. Main thread only, with the GL context current.
///
/// How data maps to meshes (unit meshes fill −0.5..0.5, so `size` is the object's extent):
/// a cylinder runs along the axis whose size differs from the other two (pegs [8, 8, 20] lie
/// along z, a net [50, 40, 50] hangs along y), along y when all three match; a cylinder whose
/// material pattern is "strings" is drawn as knotted strings; a ring lies in the xz plane with
/// size.x the centre line's diameter and size.y the tube's thickness; quads face +z and sit a
/// hair in front of what they are drawn on (hole lights, the slot machine's face).
class SceneRenderer {
 public:
  /// What a frame drew, for tests, logs and benchmarks.
  struct Stats {
    int meshes = 0;
    int transparent = 0;
    int particleEffects = 0;
    int particles = 0;
    int drawCalls = 0;
    int64_t triangles = 0;
  };

  /// Surface detail painted by the shader from the material's `pattern` (there are no
  /// picture files for the scene): ball seams, wood planks, a target square, a
  /// hole's rim, the slot machine's reel windows.
  enum class Pattern : int32_t { None = 0, Seams = 1, Planks = 2, Target = 3, Hole = 4, Reels = 5 };

  /// One mesh to draw, as Collect left it.
  struct DrawItem {
    int32_t mesh = 0;
    Mat4 model;
    /// Inverse transpose of the model's rotation and scale, column-major 3×3.
    float normal[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    LinearColor color;
    LinearColor emission{0, 0, 0, 1};
    /// Distance in front of the camera (transparent items are drawn far to near).
    float depth = 0;
    Pattern pattern = Pattern::None;
    bool decal = false;
    bool transparent = false;
    const GameObject* object = nullptr;
  };

  /// One particle of a burst: world position, size and colour (alpha fades it).
  struct Particle {
    float x, y, z, size;
    float r, g, b, a;
  };

  /// Particles drawn per playing effect, and the most drawn in a frame.
  static constexpr int kBurstParticles = 18;
  static constexpr int kMaxParticles = 2048;

  SceneRenderer();
  /// Frees the GL objects; the context that Init ran in must still be current.
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Compiles the shaders and uploads the meshes. Needs a current GL 3.3 core context.
  /// False (with the GL error logged) when a shader does not build.
  bool Init();
  bool ready() const { return _program != 0; }

  /// CPU half of a frame: the scene's draw items and particles as seen by `camera` (nothing
  /// when null). The camera's screen size must match the viewport (it sets the aspect).
  void Collect(const Scene& scene, const Camera* camera);
  /// GL half: draws what Collect gathered into the bound framebuffer and viewport, on top of
  /// what is there (the caller clears). Leaves depth test and blending off.
  void Submit();

  const Stats& stats() const { return _stats; }
  const std::vector<DrawItem>& items() const { return _items; }
  const std::vector<Particle>& particles() const { return _particles; }
  /// Geometry of a mesh id used by DrawItem (tests).
  const MeshGeometry* geometry(int32_t mesh) const;

  /// Mesh ids of the built-in meshes; rings follow from kFirstRing.
  /// kSmallSphere is the coarse sphere of balls that cover few pixels (drop balls on the
  /// board): a software GL pays per triangle, and at ~10 pixels the fine sphere's triangles
  /// are smaller than a pixel.
  enum MeshId : int32_t { kSphere, kBox, kCylinder, kQuad, kNet, kSmallSphere, kFirstRing };
  /// Spheres drawn at most this many pixels across use kSmallSphere.
  static constexpr float kSmallSpherePixels = 24.0f;

 private:
  struct MeshRange {
    int32_t baseVertex = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool lines = false;
    float ringRatio = 0;
  };

  int32_t AddMesh(MeshGeometry geometry, float ringRatio = 0);
  int32_t RingMesh(float ratio);
  void CollectParticles(const ParticleEffect& effect, Vec3 origin);
  /// Per-instance data of the mesh shader, in the instance buffer's layout.
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float emission[3];
    int32_t pattern;
  };
  /// Consecutive instances of one mesh drawn by one call.
  struct Batch {
    int32_t mesh = 0;
    uint32_t first = 0;
    uint32_t count = 0;
    bool transparent = false;
  };

  void Upload();
  void BuildBatches();
  void UploadInstances();
  void DrawBatch(const Batch& batch);

  // CPU copies of every mesh, kept for re-upload when a new ring arrives.
  std::vector<MeshGeometry> _geometry;
  std::vector<MeshRange> _ranges;
  std::vector<MeshVertex> _vertexData;
  std::vector<uint32_t> _indexData;
  bool _uploadPending = true;

  std::vector<DrawItem> _items;
  std::vector<uint32_t> _order;
  std::vector<Instance> _instances;
  std::vector<Batch> _batches;
  std::vector<Particle> _particles;
  Mat4 _viewProj;
  Vec3 _cameraRight{1, 0, 0};
  Vec3 _cameraUp{0, 1, 0};
  float _pixelsPerUnitAtOne = 0;  // screen pixels of one world unit at distance 1
  bool _haveCamera = false;
  Stats _stats;

  // GL objects (0 until Init).
  uint32_t _program = 0;
  uint32_t _particleProgram = 0;
  uint32_t _vao = 0, _vbo = 0, _ebo = 0;
  uint32_t _meshInstanceVbo = 0;
  size_t _meshInstanceCapacity = 0;  // instances the GL buffer holds
  uint32_t _particleVao = 0, _cornerVbo = 0, _instanceVbo = 0;
  struct Uniforms {
    int viewProj = -1, lightDir = -1, ambient = -1, unlit = -1;
  } _u;
  struct ParticleUniforms {
    int viewProj = -1, right = -1, up = -1;
  } _pu;
};

}  // namespace hd
