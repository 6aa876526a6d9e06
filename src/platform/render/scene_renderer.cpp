// SPDX-License-Identifier: MIT
#include "platform/render/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>

#include "platform/log.h"
#include "platform/render/driver_allocations.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene.h"

namespace hd {
namespace {

// -- Shaders ---------------------------------------------------------------------------------

// Instanced: each instance brings its model and normal matrices, colour, emission and pattern
// (SceneRenderer::Instance), so one draw call covers every item of a mesh.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec3 iEmission;
layout(location = 11) in int iPattern;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vLocal;
flat out vec4 vColor;
flat out vec3 vEmission;
flat out int vPattern;
void main() {
  vLocal = aPos;
  vNormal = iNormal * aNormal;
  vColor = iColor;
  vEmission = iEmission;
  vPattern = iPattern;
  gl_Position = uViewProj * (iModel * vec4(aPos, 1.0));
}
)";

// Patterns are drawn in the mesh's unit space (vLocal, −0.5..0.5), so they stretch with it.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vLocal;
flat in vec4 vColor;
flat in vec3 vEmission;
flat in int vPattern;
uniform vec3 uLightDir;
uniform float uAmbient;
uniform float uUnlit;
out vec4 fragColor;
float band(float v, float halfWidth) { return 1.0 - smoothstep(halfWidth * 0.6, halfWidth, abs(v)); }
void main() {
  vec3 base = vColor.rgb;
  if (vPattern == 1) {
    float seam = max(band(vLocal.x, 0.025), max(band(vLocal.y, 0.025), band(abs(vLocal.z) - 0.33, 0.03)));
    base = mix(base, vec3(0.08, 0.05, 0.03), seam);
  } else if (vPattern == 2) {
    float plank = band(fract(vLocal.z * 5.0 + 0.5) - 0.5, 0.05);
    float grain = 0.06 * sin(vLocal.x * 90.0 + sin(vLocal.z * 40.0) * 2.0);
    base = base * (1.0 + grain) * (1.0 - 0.35 * plank);
  } else if (vPattern == 3) {
    vec2 p = vLocal.xy - vec2(0.0, -0.28);
    vec2 d = abs(p) - vec2(0.2, 0.13);
    float edge = 1.0 - smoothstep(0.012, 0.02, abs(max(d.x, d.y)));
    float border = 1.0 - smoothstep(0.012, 0.02, abs(max(abs(vLocal.x) - 0.47, abs(vLocal.y) - 0.45)));
    base = mix(base, vec3(0.9, 0.3, 0.1), max(edge, border));
  } else if (vPattern == 4) {
    // A hole: a lit rim round a mouth that darkens toward its back.
    float rim = max(smoothstep(0.40, 0.44, abs(vLocal.x)), smoothstep(0.30, 0.38, abs(vLocal.y)));
    vec3 mouth = base * (0.6 + 0.8 * (0.5 - vLocal.y));
    base = mix(mouth, vec3(0.62, 0.66, 0.78), rim);
  } else if (vPattern == 5) {
    // The slot machine's face: three reel windows on a payline, in a gold frame.
    float frame = max(smoothstep(0.44, 0.46, abs(vLocal.x)), smoothstep(0.42, 0.45, abs(vLocal.y)));
    float cell = abs(fract((vLocal.x + 0.5) * 3.0) - 0.5);
    float window = (1.0 - smoothstep(0.36, 0.38, cell)) * (1.0 - smoothstep(0.26, 0.28, abs(vLocal.y)));
    float payline = window * (1.0 - smoothstep(0.008, 0.016, abs(vLocal.y)));
    base = mix(base, vec3(0.97, 0.94, 0.86), window);
    base = mix(base, vec3(0.9, 0.15, 0.2), payline);
    base = mix(base, vec3(0.95, 0.75, 0.25), frame);
  }
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 lit = base * (uAmbient + (1.0 - uAmbient) * diffuse);
  fragColor = vec4(mix(lit, base, uUnlit) + vEmission, vColor.a);
}
)";

// Turns each particle into a square facing the camera by moving its corners along the camera's
// right and up axes. Corners run from -1 to 1, so iPosSize.w is half the width: a size of 5 draws
// a square 10 units wide.
constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = iColor;
  vec3 p = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPosSize.w;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Additive: a soft round glow with a hot centre.
constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  if (r > 1.0) discard;
  float glow = (1.0 - r) * (1.0 - r);
  vec3 c = mix(vColor.rgb, vec3(1.0), glow * 0.5);
  fragColor = vec4(c * glow * vColor.a, 1.0);
}
)";

// Light travels down, away from the viewer and a little to the left: faces toward the player
// and tops read clearly, sides stay darker.
constexpr Vec3 kLightDirection{-0.35f, -0.75f, -0.55f};
// A face turned away from the light keeps 42 % of its colour, and the other 58 % scales with the
// angle to the light.
constexpr float kAmbient = 0.42f;

// Returns 0 after logging the driver's message, and the failed shader object is already deleted by
// then. Link relies on 0 meaning failure.
uint32_t Compile(GLenum type, const char* source, const char* what) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof(info), nullptr, info);
    log::Error(std::string("SceneRenderer: ") + what + " shader: " + info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

uint32_t Link(const char* vertex, const char* fragment, const char* what) {
  // Both stages are compiled before either result is tested, so one run logs the errors of both.
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL keeps an attached shader alive until its program goes, so these calls just drop the names
  // held here, whether or not linking worked.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetProgramInfoLog(program, sizeof(info), nullptr, info);
    log::Error(std::string("SceneRenderer: ") + what + " program: " + info);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// -- Placement -------------------------------------------------------------------------------

/// Which way a cylinder of this size runs: 0 x, 1 y, 2 z (see the class comment).
int CylinderAxis(Vec3 s) {
  // The tolerance grows with the size: 200 and 200.01 count as equal, since the limit there is
  // 0.02.
  auto same = [](float a, float b) {
    return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(a));
  };
  // Two equal extents are the round cross-section and the odd one is the length: (10, 10, 40) runs
  // along z and (40, 10, 10) along x. When all three are equal, or no two match, the mesh keeps
  // its own y axis.
  if (same(s.x, s.y) && !same(s.x, s.z)) return 2;
  if (same(s.y, s.z) && !same(s.y, s.x)) return 0;
  return 1;
}

/// Turns the y-axis meshes onto `axis`.
Quat AxisTurn(int axis) {
  if (axis == 2) return AngleAxis(90, {1, 0, 0});   // y → z
  if (axis == 0) return AngleAxis(-90, {0, 0, 1});  // y → x
  return {};
}

// An axis scaled to zero gives 0 instead of infinity, which keeps the normal matrix finite.
float SafeInverse(float v) {
  return std::fabs(v) > 1e-6f ? 1.0f / v : 0.0f;
}

// A name not listed here draws plain. "strings" is handled in Collect instead, because it picks
// another mesh rather than a shader pattern.
SceneRenderer::Pattern PatternFor(const Material& m) {
  const std::string& p = m.pattern;
  if (p == "seams") return SceneRenderer::Pattern::Seams;
  if (p == "planks") return SceneRenderer::Pattern::Planks;
  if (p == "target") return SceneRenderer::Pattern::Target;
  if (p == "hole") return SceneRenderer::Pattern::Hole;
  if (p == "reels") return SceneRenderer::Pattern::Reels;
  return SceneRenderer::Pattern::None;
}

/// A small integer hash: the same burst every time an effect restarts with the same count.
float Hash01(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352dU;
  v ^= v >> 15;
  v *= 0x846ca68bU;
  v ^= v >> 16;
  // The low 24 bits over 2^24 give a value from 0 up to but not including 1, and a float holds 24
  // bits exactly.
  return static_cast<float>(v & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

}  // namespace

// -- Meshes ----------------------------------------------------------------------------------

SceneRenderer::SceneRenderer() {
  // AddMesh hands out ids in call order, so these calls must keep the order of the fixed ids that
  // Collect uses, with the rings following from kFirstRing. Nothing here touches GL, so a renderer
  // can be constructed before there is a context.
  AddMesh(scene_meshes::Sphere(12, 8));
  AddMesh(scene_meshes::Box());
  AddMesh(scene_meshes::Cylinder(16));
  AddMesh(scene_meshes::Quad());
  AddMesh(scene_meshes::Net(12, 4));
  AddMesh(scene_meshes::Sphere(6, 4));
  _items.reserve(256);
  _order.reserve(256);
  _instances.reserve(256);
  _batches.reserve(64);
  _particles.reserve(kMaxParticles);
}

// Handles that are still 0 are skipped, so a renderer that never got through Init makes no GL
// calls here. After Init, the GL context must still be current.
SceneRenderer::~SceneRenderer() {
  if (_program) glDeleteProgram(_program);
  if (_particleProgram) glDeleteProgram(_particleProgram);
  const GLuint buffers[] = {_vbo, _ebo, _meshInstanceVbo, _cornerVbo, _instanceVbo};
  for (GLuint b : buffers)
    if (b) glDeleteBuffers(1, &b);
  if (_vao) glDeleteVertexArrays(1, &_vao);
  if (_particleVao) glDeleteVertexArrays(1, &_particleVao);
}

// Appends a mesh to the vertex and index arrays that all meshes share, and returns its id. Indices
// stay relative to the mesh, with baseVertex added at draw time. The first sphere has 117 vertices
// and 504 indices, so the box after it gets baseVertex 117 and firstIndex 504.
int32_t SceneRenderer::AddMesh(MeshGeometry geometry, float ringRatio) {
  MeshRange range;
  range.baseVertex = static_cast<int32_t>(_vertexData.size());
  range.firstIndex = static_cast<uint32_t>(_indexData.size());
  range.indexCount = static_cast<uint32_t>(geometry.indices.size());
  range.lines = geometry.lines;
  range.ringRatio = ringRatio;
  _vertexData.insert(_vertexData.end(), geometry.vertices.begin(), geometry.vertices.end());
  _indexData.insert(_indexData.end(), geometry.indices.begin(), geometry.indices.end());
  _ranges.push_back(range);
  // The move comes last because the range and the shared arrays are filled from `geometry` above.
  _geometry.push_back(std::move(geometry));
  // The GL buffers are not touched here; the next Upload sends both arrays again in full.
  _uploadPending = true;
  return static_cast<int32_t>(_ranges.size() - 1);
}

// Ratios closer than 0.001 share a mesh, so 0.1 and 0.1005 draw the same ring. Adding one can move
// `_ranges` in memory, so a reference into it must be taken after this call, as Collect does.
int32_t SceneRenderer::RingMesh(float ratio) {
  for (size_t i = kFirstRing; i < _ranges.size(); ++i) {
    if (std::fabs(_ranges[i].ringRatio - ratio) < 1e-3f) return static_cast<int32_t>(i);
  }
  // First sight of this thickness (normally while the scene loads): build it once.
  return AddMesh(scene_meshes::Ring(ratio, 24, 8), ratio);
}

// An id out of range gives null. The pointer holds only until another mesh is added, because the
// vector may then move.
const MeshGeometry* SceneRenderer::geometry(int32_t mesh) const {
  if (mesh < 0 || static_cast<size_t>(mesh) >= _geometry.size()) return nullptr;
  return &_geometry[static_cast<size_t>(mesh)];
}

bool SceneRenderer::Init() {
  [[maybe_unused]] DriverAllocations driver;
  // A second call does nothing, so `_program` doubles as the mark that Init succeeded.
  if (_program) return true;
  _program = Link(kMeshVertex, kMeshFragment, "mesh");
  _particleProgram = Link(kParticleVertex, kParticleFragment, "particle");
  // Both programs are needed. Resetting both to 0 makes Submit draw nothing and lets a later Init
  // try again, which a leftover `_program` would prevent.
  if (!_program || !_particleProgram) {
    if (_program) glDeleteProgram(_program);
    if (_particleProgram) glDeleteProgram(_particleProgram);
    _program = _particleProgram = 0;
    return false;
  }
  _u.viewProj = glGetUniformLocation(_program, "uViewProj");
  _u.lightDir = glGetUniformLocation(_program, "uLightDir");
  _u.ambient = glGetUniformLocation(_program, "uAmbient");
  _u.unlit = glGetUniformLocation(_program, "uUnlit");
  _pu.viewProj = glGetUniformLocation(_particleProgram, "uViewProj");
  _pu.right = glGetUniformLocation(_particleProgram, "uRight");
  _pu.up = glGetUniformLocation(_particleProgram, "uUp");

  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glGenBuffers(1, &_ebo);
  // The vertex array must be bound first: it records the index buffer binding and the attribute
  // setup that follow. The array buffer binding itself is not recorded, but each attribute pointer
  // captures the buffer bound at that moment.
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, nx)));
  // The instance attributes (2..11) advance once per instance; DrawBatch points them at its
  // batch (GL 3.3 has no base instance).
  glGenBuffers(1, &_meshInstanceVbo);
  // A matrix takes one location per column: the model uses 2 to 5 and the normal matrix 6 to 8,
  // followed by colour, emission and pattern at 9, 10 and 11.
  for (GLuint location = 2; location <= 11; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  // The constructor's meshes are waiting in CPU memory and now have buffers to go to.
  _uploadPending = true;
  Upload();

  // Particles: one corner quad, drawn once per instance.
  static constexpr float kCorners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &_particleVao);
  glGenBuffers(1, &_cornerVbo);
  glGenBuffers(1, &_instanceVbo);
  glBindVertexArray(_particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, _cornerVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
  // Storage for the full particle limit is reserved once, and Submit then overwrites just the
  // front of it. CollectParticles stops at the same limit, so the write always fits.
  glBufferData(GL_ARRAY_BUFFER, sizeof(Particle) * kMaxParticles, nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(1);
  // Reads the first four floats of a Particle as position and size, so these must stay together at
  // its start.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Particle),
                        reinterpret_cast<const void*>(offsetof(Particle, r)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

void SceneRenderer::Upload() {
  // Before Init there is no vertex array, so the request stays pending. Otherwise this costs
  // nothing in a frame without new meshes, which is why Submit can call it every time.
  if (!_uploadPending || !_vao) return;
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertexData.size() * sizeof(MeshVertex)),
               _vertexData.data(), GL_STATIC_DRAW);
  // The index buffer binding belongs to the bound vertex array, so this must come after
  // glBindVertexArray(_vao).
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(_indexData.size() * sizeof(uint32_t)), _indexData.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  _uploadPending = false;
}

// -- Collect (CPU) ---------------------------------------------------------------------------

void SceneRenderer::Collect(const Scene& scene, const Camera* camera) {
  // clear() keeps the capacity, so frames of similar size reuse the same memory.
  _items.clear();
  _order.clear();
  _particles.clear();
  _stats = {};
  // Without a camera the lists and statistics stay empty, and this flag makes Submit return before
  // drawing.
  _haveCamera = camera != nullptr;
  if (!camera) return;

  const Mat4 view = camera->ViewMatrix();
  _viewProj = camera->ProjectionMatrix() * view;
  const Quat camRot = camera->gameObject()->worldRotation();
  _cameraRight = Rotate(camRot, {1, 0, 0});
  _cameraUp = Rotate(camRot, {0, 1, 0});
  // Gives the pixels that one unit covers at depth 1. If the projection entry is 2 and the screen
  // 960 high, that is 960, so a sphere of size 20 at depth 800 covers 20 × 960 / 800 = 24 pixels.
  _pixelsPerUnitAtOne = camera->ProjectionMatrix().at(1, 1) * 0.5f * camera->screenHeight();

  for (const auto& owned : scene.objects()) {
    const GameObject& obj = *owned;
    const MeshRenderer* mr = nullptr;
    const ParticleEffect* fx = nullptr;
    // The first renderer and the first effect on an object are used, and one object may have both.
    for (const auto& c : obj.components()) {
      if (!mr) mr = dynamic_cast<const MeshRenderer*>(c.get());
      if (!fx) fx = dynamic_cast<const ParticleEffect*>(c.get());
    }
    if (!mr && !fx) continue;
    if (!obj.activeInHierarchy()) continue;
    const Vec3 position = obj.worldPosition();
    // Comes before the mesh checks, so an object whose mesh is hidden or absent still shows its
    // burst.
    if (fx && fx->enabled && fx->isPlaying()) CollectParticles(*fx, position);
    if (!mr || !mr->enabled || !mr->visible || mr->mesh == MeshKind::None) continue;

    DrawItem item;
    item.object = &obj;
    Quat turn;
    switch (mr->mesh) {
      case MeshKind::Sphere:
        item.mesh = kSphere;
        break;
      case MeshKind::Box:
        item.mesh = kBox;
        break;
      case MeshKind::Quad:
        item.mesh = kQuad;
        item.decal = true;
        break;
      case MeshKind::Cylinder:
        // A net is a cylinder with the "strings" pattern, and it is turned onto its long axis in
        // the same way.
        item.mesh = mr->material.pattern == "strings" ? kNet : kCylinder;
        turn = AxisTurn(CylinderAxis(mr->size));
        break;
      case MeshKind::Ring:
        item.mesh = RingMesh(mr->size.x > 0 ? mr->size.y / mr->size.x : 0.08f);
        break;
      case MeshKind::None:
        break;
    }
    const Quat rotation = obj.worldRotation();
    const Vec3 scale = Scale(obj.lossyScale(), mr->size);
    // This is the third row of the view matrix applied to the position. The camera looks along -z,
    // so the sign is flipped to make depth positive in front: a view z of -50 is a depth of 50.
    item.depth = -(view.at(2, 0) * position.x + view.at(2, 1) * position.y +
                   view.at(2, 2) * position.z + view.at(2, 3));
    // Tests whether the sphere's size on screen is at most kSmallSpherePixels, with both sides
    // multiplied by depth to avoid a division. That holds only for a positive depth, hence the
    // first check. The small sphere has 36 triangles instead of 168.
    if (item.mesh == kSphere && item.depth > 0 &&
        MaxAbsComponent(scale) * _pixelsPerUnitAtOne <= kSmallSpherePixels * item.depth) {
      item.mesh = kSmallSphere;
    }
    // model = TRS × turn; its inverse transpose is R × S⁻¹ × turn (both rotations).
    const Mat4 turnMatrix = TrsMatrix({}, turn, {1, 1, 1});
    // The turn acts on the mesh first, so the scale applies in the object's own axes. For a size
    // of (10, 10, 40), the unit cylinder is laid along z and then stretched to 40.
    item.model = TrsMatrix(position, rotation, scale) * turnMatrix;
    // Normals need the inverse scale to stay perpendicular to a surface that is stretched
    // unevenly. The shader normalizes the result, so its length does not matter.
    const Mat4 normal =
        TrsMatrix({}, rotation,
                  {SafeInverse(scale.x), SafeInverse(scale.y), SafeInverse(scale.z)}) *
        turnMatrix;
    // Stored column by column, because DrawBatch feeds each group of three floats to one column of
    // the shader's mat3.
    for (int col = 0; col < 3; ++col)
      for (int row = 0; row < 3; ++row)
        item.normal[col * 3 + row] = normal.at(row, col);
    item.color = mr->material.color;
    item.emission = mr->material.emission;
    item.pattern = PatternFor(mr->material);
    // The net counts as see-through even in an opaque colour, so it is drawn after the solid items
    // and writes no depth.
    item.transparent = item.color.a < 0.999f || item.mesh == kNet;
    const MeshRange& range = _ranges[static_cast<size_t>(item.mesh)];
    ++_stats.meshes;
    if (item.transparent) ++_stats.transparent;
    // Line meshes hold index pairs, so they are left out of the triangle count.
    if (!range.lines) _stats.triangles += range.indexCount / 3;
    _items.push_back(item);
  }

  // Opaque first in scene order; then the see-through ones from far to near so they blend.
  for (uint32_t i = 0; i < _items.size(); ++i)
    if (!_items[i].transparent) _order.push_back(i);
  const size_t firstTransparent = _order.size();
  for (uint32_t i = 0; i < _items.size(); ++i)
    if (_items[i].transparent) _order.push_back(i);
  // Sorts just the tail, from greatest depth to smallest. Blending mixes with what is already
  // drawn, so farther items must come first.
  std::sort(_order.begin() + static_cast<std::ptrdiff_t>(firstTransparent), _order.end(),
            [this](uint32_t a, uint32_t b) { return _items[a].depth > _items[b].depth; });
}

void SceneRenderer::CollectParticles(const ParticleEffect& effect, Vec3 origin) {
  ++_stats.particleEffects;
  // A duration of zero or less is taken as 1, which avoids a division by zero.
  const float duration = effect.duration > 0 ? effect.duration : 1.0f;
  const float t = std::clamp(effect.time() / duration, 0.0f, 1.0f);
  // Fast out, slow settle: a burst, not a drift.
  const float spread = 1.0f - (1.0f - t) * (1.0f - t);
  // The seed stays the same during one play, so each particle keeps its path from frame to frame
  // although nothing is stored between frames. A new play count changes the pattern, and the
  // address sets effects playing together apart.
  const uint32_t seed = static_cast<uint32_t>(effect.playCount()) * 7919u +
                        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&effect) >> 4);
  for (int i = 0; i < kBurstParticles; ++i) {
    // The limit is shared by all effects of a frame, and what does not fit is dropped.
    if (_particles.size() >= static_cast<size_t>(kMaxParticles)) return;
    const uint32_t k = seed * 31u + static_cast<uint32_t>(i) * 2654435761u;
    // Divides the circle into one slice per particle and places each at random within its own, so
    // the burst stays even without looking regular.
    const float angle = (static_cast<float>(i) + Hash01(k)) / kBurstParticles * 6.2831853f;
    const float reach = 35.0f + 30.0f * Hash01(k + 1);
    const float lift = 10.0f + 25.0f * Hash01(k + 2);
    Particle p;
    p.x = origin.x + std::cos(angle) * reach * spread;
    // The rise slows down while the t² term pulls the particle back. At t = 0.5 spread is 0.75, so
    // straight up with reach 50 and lift 20 gives 30 + 15 - 7.5 = 37.5 above the origin.
    p.y = origin.y + std::sin(angle) * reach * spread * 0.8f + lift * spread - 30.0f * t * t;
    p.z = origin.z + 8.0f;
    // Only the random part shrinks: a particle starts between 5 and 8 and ends at 5, while its
    // alpha fades to 0.
    p.size = 5.0f + 3.0f * Hash01(k + 3) * (1.0f - t);
    p.r = effect.color.r;
    p.g = effect.color.g;
    p.b = effect.color.b;
    p.a = (1.0f - t) * effect.color.a;
    _particles.push_back(p);
  }
  _stats.particles = static_cast<int>(_particles.size());
}

// -- Submit (GL) -----------------------------------------------------------------------------

// Solid items sorted by mesh (their order does not show: depth testing decides), see-through
// ones in their far-to-near order; runs of one mesh become one batch each.
void SceneRenderer::BuildBatches() {
  _batches.clear();
  _instances.clear();
  // Relies on Collect having put the solid items first, so the first see-through one marks the
  // border.
  const auto firstTransparent = std::find_if(_order.begin(), _order.end(),
                                             [this](uint32_t i) { return _items[i].transparent; });
  // Grouping equal meshes keeps the number of draw calls low. Comparing indices for the same mesh
  // makes the order the same on each run.
  std::sort(_order.begin(), firstTransparent, [this](uint32_t a, uint32_t b) {
    return _items[a].mesh != _items[b].mesh ? _items[a].mesh < _items[b].mesh : a < b;
  });
  for (uint32_t index : _order) {
    const DrawItem& item = _items[index];
    // A change of mesh or of transparency starts a new batch. Two solid spheres, a solid box and a
    // see-through box give three batches, with first instances 0, 2 and 3 and counts 2, 1 and 1.
    if (_batches.empty() || _batches.back().mesh != item.mesh ||
        _batches.back().transparent != item.transparent) {
      _batches.push_back(
          {item.mesh, static_cast<uint32_t>(_instances.size()), 0, item.transparent});
    }
    ++_batches.back().count;
    // Instances are appended in draw order, so a batch is one unbroken run that starts at its
    // `first`.
    Instance& in = _instances.emplace_back();
    std::copy(item.model.m.begin(), item.model.m.end(), in.model);
    std::copy(std::begin(item.normal), std::end(item.normal), in.normal);
    in.color[0] = item.color.r;
    in.color[1] = item.color.g;
    in.color[2] = item.color.b;
    in.color[3] = item.color.a;
    in.emission[0] = item.emission.r;
    in.emission[1] = item.emission.g;
    in.emission[2] = item.emission.b;
    in.pattern = static_cast<int32_t>(item.pattern);
  }
}

void SceneRenderer::UploadInstances() {
  glBindBuffer(GL_ARRAY_BUFFER, _meshInstanceVbo);
  // Needing 300 instances reserves 600, and the first allocation is at least 256. Smaller frames
  // reuse the buffer and overwrite its front.
  if (_instances.size() > _meshInstanceCapacity) {
    // Grows rarely (a fuller board than ever before), and then with room to spare.
    _meshInstanceCapacity = std::max<size_t>(_instances.size() * 2, 256);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_meshInstanceCapacity * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)),
                  _instances.data());
}

void SceneRenderer::DrawBatch(const Batch& batch) {
  const MeshRange& range = _ranges[static_cast<size_t>(batch.mesh)];
  // The batch's start goes into the attribute pointers as a byte offset. The instance buffer must
  // still be bound from UploadInstances, because each pointer call captures the bound buffer.
  const size_t base = static_cast<size_t>(batch.first) * sizeof(Instance);
  auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  constexpr GLsizei kStride = sizeof(Instance);
  for (GLuint col = 0; col < 4; ++col)
    glVertexAttribPointer(2 + col, 4, GL_FLOAT, GL_FALSE, kStride,
                          at(offsetof(Instance, model) + col * 4 * sizeof(float)));
  for (GLuint col = 0; col < 3; ++col)
    glVertexAttribPointer(6 + col, 3, GL_FLOAT, GL_FALSE, kStride,
                          at(offsetof(Instance, normal) + col * 3 * sizeof(float)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kStride, at(offsetof(Instance, color)));
  glVertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, kStride, at(offsetof(Instance, emission)));
  // The integer variant is needed because the shader declares iPattern as int; the plain one would
  // convert the value to float.
  glVertexAttribIPointer(11, 1, GL_INT, kStride, at(offsetof(Instance, pattern)));
  // Line meshes are drawn in their plain colour, without the light's shading.
  glUniform1f(_u.unlit, range.lines ? 1.0f : 0.0f);
  const bool decal = batch.mesh == kQuad;
  if (decal) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the quad toward the viewer in depth, so one lying flat on a surface
    // wins the depth test instead of flickering against it.
    glPolygonOffset(-1.0f, -4.0f);
  }
  // The index start is given in bytes: the box's firstIndex of 504 becomes 2016. baseVertex is
  // then added to each index to reach the mesh's own vertices.
  glDrawElementsInstancedBaseVertex(
      range.lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(range.indexCount),
      GL_UNSIGNED_INT, reinterpret_cast<const void*>(range.firstIndex * sizeof(uint32_t)),
      static_cast<GLsizei>(batch.count), range.baseVertex);
  if (decal) glDisable(GL_POLYGON_OFFSET_FILL);
  ++_stats.drawCalls;
}

// Draws what the last Collect gathered: solid batches, then see-through ones, then particles.
// Needs a successful Init and a current GL context.
void SceneRenderer::Submit() {
  [[maybe_unused]] DriverAllocations driver;
  if (!_program || !_haveCamera) return;
  // A ring first met in Collect reaches the GPU here, before its batch is drawn. Upload unbinds
  // the vertex array, so `_vao` is bound after it.
  Upload();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // Both sides of each face are drawn, and the fragment shader flips the normal on back faces.
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);

  glUseProgram(_program);
  glUniformMatrix4fv(_u.viewProj, 1, GL_FALSE, _viewProj.m.data());
  // The shader uses the direction in a dot product as it is, so it must have length 1.
  const Vec3 light = Normalized(kLightDirection);
  glUniform3f(_u.lightDir, light.x, light.y, light.z);
  glUniform1f(_u.ambient, kAmbient);
  glBindVertexArray(_vao);
  BuildBatches();
  UploadInstances();
  bool blending = false;
  for (const Batch& batch : _batches) {
    if (batch.transparent && !blending) {
      glEnable(GL_BLEND);
      // Alpha is blended with its own factors so that an opaque frame stays opaque: 0.5 over 1
      // gives 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      // See-through items are still hidden by solid ones in front but write no depth, so they
      // cannot block each other or the particles.
      glDepthMask(GL_FALSE);
      blending = true;
    }
    DrawBatch(batch);
  }
  // With no see-through batch the loop never switched blending on, and the particles need it too.
  if (!blending) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
  }

  if (!_particles.empty()) {
    glUseProgram(_particleProgram);
    glUniformMatrix4fv(_pu.viewProj, 1, GL_FALSE, _viewProj.m.data());
    glUniform3f(_pu.right, _cameraRight.x, _cameraRight.y, _cameraRight.z);
    glUniform3f(_pu.up, _cameraUp.x, _cameraUp.y, _cameraUp.z);
    // Purely additive, since the shader has already multiplied the glow by alpha. Sums do not
    // depend on order, so particles are not sorted.
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(_particles.size() * sizeof(Particle)),
                    _particles.data());
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_particles.size()));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ++_stats.drawCalls;
  }

  glBindVertexArray(0);
  glUseProgram(0);
  // Depth writes must be back on before the next frame, because glClear leaves the depth buffer
  // untouched while they are off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace hd
