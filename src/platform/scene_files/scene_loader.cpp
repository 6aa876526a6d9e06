// SPDX-License-Identifier: MIT
#include "platform/scene_files/scene_loader.h"

#include <cmath>

#include "platform/assets.h"
#include "platform/json_depth.h"
#include "platform/log.h"
#include "platform/math3d.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/camera.h"
#include "platform/scene/render_state.h"
#include "platform/scene/scene.h"

namespace hd {

using nlohmann::json;

// ---------------------------------------------------------------------------------------------
// LoadContext

void LoadContext::Problem(std::string_view message) {
  // The object path is empty outside BuildObject, so problems in the physics or materials blocks
  // name only the file. Inside it, source scenes/a.json and path Basket/Circle give "scene data
  // scenes/a.json (object Basket/Circle): " before the message.
  ++_problems;
  std::string text = "scene data " + _source;
  if (!_objectPath.empty()) text += " (object " + _objectPath + ")";
  text += ": ";
  text += message;
  log::Error(text);
}

namespace {

// A value that is not an object reads as having no members, so callers fall back silently. A
// member set to null does exist, and the typed readers report it as a wrong type. The pointer
// refers into data and is valid only while data lives unchanged.
const json* Member(const json& data, std::string_view key) {
  if (!data.is_object()) return nullptr;
  auto it = data.find(key);
  return it == data.end() ? nullptr : &*it;
}

bool IsFiniteNumber(const json& v) {
  // The type is tested first because get<double> throws on a value that is not a number.
  return v.is_number() && std::isfinite(v.get<double>());
}

std::string TypeProblem(std::string_view key, const char* expected) {
  return "member \"" + std::string(key) + "\" should be " + expected + "; using the default";
}

}  // namespace

float LoadContext::Float(const json& data, std::string_view key, float fallback) {
  const json* v = Member(data, key);
  if (!v) return fallback;
  if (!IsFiniteNumber(*v)) {
    Problem(TypeProblem(key, "a number"));
    return fallback;
  }
  return v->get<float>();
}

int LoadContext::Int(const json& data, std::string_view key, int fallback) {
  const json* v = Member(data, key);
  if (!v) return fallback;
  // The parser stores a number written with a fraction or exponent as floating point, so 16 is
  // accepted here and 16.0 is refused.
  if (!v->is_number_integer()) {
    Problem(TypeProblem(key, "an integer"));
    return fallback;
  }
  return v->get<int>();
}

bool LoadContext::Bool(const json& data, std::string_view key, bool fallback) {
  const json* v = Member(data, key);
  if (!v) return fallback;
  if (!v->is_boolean()) {
    Problem(TypeProblem(key, "true or false"));
    return fallback;
  }
  return v->get<bool>();
}

std::string LoadContext::String(const json& data, std::string_view key, std::string fallback) {
  const json* v = Member(data, key);
  if (!v) return fallback;
  if (!v->is_string()) {
    Problem(TypeProblem(key, "a text"));
    return fallback;
  }
  return v->get<std::string>();
}

Vec3 LoadContext::Vector(const json& data, std::string_view key, Vec3 fallback) {
  const json* v = Member(data, key);
  if (!v) return fallback;
  if (IsFiniteNumber(*v)) {
    float n = v->get<float>();
    return {n, n, n};
  }
  // The size is checked before the elements are indexed, since indexing a const array past its end
  // is undefined. The list counts as a whole: [1, 2] or [1, "a", 3] gives the full fallback, and
  // no axis is kept from it.
  if (!v->is_array() || v->size() != 3 || !IsFiniteNumber((*v)[0]) || !IsFiniteNumber((*v)[1]) ||
      !IsFiniteNumber((*v)[2])) {
    Problem(TypeProblem(key, "[x, y, z]"));
    return fallback;
  }
  return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

// ---------------------------------------------------------------------------------------------
// Built-in component types

namespace {

LinearColor ReadColor(const json& data, std::string_view key, LinearColor fallback,
                      LoadContext& ctx) {
  const json* v = Member(data, key);
  if (!v) return fallback;
  // The loop runs only while ok holds, so a wrong length is never indexed. Three numbers get a
  // fourth of 1: [1, 0, 0] becomes (1, 0, 0, 1). Values are not clamped.
  bool ok = v->is_array() && (v->size() == 3 || v->size() == 4);
  for (size_t i = 0; ok && i < v->size(); ++i)
    ok = IsFiniteNumber((*v)[i]);
  if (!ok) {
    ctx.Problem(TypeProblem(key, "[r, g, b] or [r, g, b, a]"));
    return fallback;
  }
  return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
          v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
}

// Called by each built-in collider factory after it has added its shape. The fields of a fresh
// PhysicMaterial serve as their own fallbacks, so a file that sets only friction keeps the default
// restitution and rolling friction.
void ReadColliderCommon(Collider& c, const json& data, LoadContext& ctx) {
  c.SetTrigger(ctx.Bool(data, "isTrigger", false));
  c.SetCenter(ctx.Vector(data, "center", {}));
  PhysicMaterial m;
  m.friction = ctx.Float(data, "friction", m.friction);
  m.restitution = ctx.Float(data, "restitution", m.restitution);
  m.rollingFriction = ctx.Float(data, "rollingFriction", m.rollingFriction);
  c.SetMaterial(m);
}

// Gives 0, 1 or 2 for x, y or z, from either the letter or the number. A missing axis means y
// without a problem; an unknown text such as "w" or a number such as 5 falls through to the report
// and also gives y.
int ReadAxis(const json& data, LoadContext& ctx) {
  const json* v = Member(data, "axis");
  if (!v) return 1;
  if (v->is_string()) {
    std::string a = v->get<std::string>();
    if (a == "x") return 0;
    if (a == "y") return 1;
    if (a == "z") return 2;
  } else if (v->is_number_integer() && v->get<int>() >= 0 && v->get<int>() <= 2) {
    return v->get<int>();
  }
  ctx.Problem(TypeProblem("axis", "\"x\", \"y\" or \"z\""));
  return 1;
}

// A missing or non-text mesh gives the sphere, while an unrecognised name gives None, so the two
// mistakes look different on screen.
MeshKind ReadMesh(const json& data, LoadContext& ctx) {
  std::string mesh = ctx.String(data, "mesh", "sphere");
  if (mesh == "sphere") return MeshKind::Sphere;
  if (mesh == "box") return MeshKind::Box;
  if (mesh == "cylinder") return MeshKind::Cylinder;
  if (mesh == "ring") return MeshKind::Ring;
  if (mesh == "quad") return MeshKind::Quad;
  if (mesh == "none") return MeshKind::None;
  ctx.Problem("unknown mesh \"" + mesh + "\"; drawing nothing");
  return MeshKind::None;
}

std::map<std::string, ComponentFactory, std::less<>>& Factories() {
  // The lambda runs once, on the first call, so the built-in types are in the map before Register
  // can add to it or Find can search it.
  static std::map<std::string, ComponentFactory, std::less<>> factories = [] {
    std::map<std::string, ComponentFactory, std::less<>> f;
    f["SphereCollider"] = [](GameObject& o, const json& d, LoadContext& ctx) {
      auto* c = o.AddComponent<SphereCollider>(ctx.Float(d, "radius", 0.5f));
      ReadColliderCommon(*c, d, ctx);
    };
    f["BoxCollider"] = [](GameObject& o, const json& d, LoadContext& ctx) {
      auto* c = o.AddComponent<BoxCollider>(ctx.Vector(d, "size", {1, 1, 1}));
      ReadColliderCommon(*c, d, ctx);
    };
    f["CylinderCollider"] = [](GameObject& o, const json& d, LoadContext& ctx) {
      auto* c = o.AddComponent<CylinderCollider>(ctx.Float(d, "radius", 0.5f),
                                                 ctx.Float(d, "height", 1.0f), ReadAxis(d, ctx));
      ReadColliderCommon(*c, d, ctx);
    };
    f["RingCollider"] = [](GameObject& o, const json& d, LoadContext& ctx) {
      auto* c = o.AddComponent<RingCollider>(ctx.Float(d, "radius", 1.0f),
                                             ctx.Float(d, "tubeRadius", 0.1f),
                                             ctx.Int(d, "segments", 16));
      ReadColliderCommon(*c, d, ctx);
    };
    f["Rigidbody"] = [](GameObject& o, const json& d, LoadContext& ctx) {
      auto* rb = o.AddComponent<Rigidbody>();
      rb->SetMass(ctx.Float(d, "mass", 1.0f));
      rb->SetUseGravity(ctx.Bool(d, "useGravity", true));
      rb->SetKinematic(ctx.Bool(d, "isKinematic", false));
      rb->SetDrag(ctx.Float(d, "drag", 0.0f), ctx.Float(d, "angularDrag", 0.05f));
      rb->SetContinuous(ctx.Bool(d, "continuous", false));
      rb->SetCanSleep(ctx.Bool(d, "canSleep", true));
      rb->SetSleepThresholds(ctx.Float(d, "linearSleepThreshold", -1.0f),
                             ctx.Float(d, "angularSleepThreshold", -1.0f));
      rb->SetVelocity(ctx.Vector(d, "velocity", {}));
      rb->SetAngularVelocity(ctx.Vector(d, "angularVelocity", {}));
    };
    f["MeshRenderer"] = [](GameObject& o, const json& d, LoadContext& ctx) {
      auto* r = o.AddComponent<MeshRenderer>();
      r->mesh = ReadMesh(d, ctx);
      r->size = ctx.Vector(d, "size", {1, 1, 1});
      r->visible = ctx.Bool(d, "visible", true);
      std::string material = ctx.String(d, "material", "");
      // An empty name skips the lookup and leaves the renderer's initial material. Any other name
      // has to be defined already, which is why materials blocks are processed before objects.
      if (!material.empty() && !r->SetMaterialByName(material)) {
        ctx.Problem("unknown material \"" + material + "\"");
      }
      // Read after the lookup so that a "color" in the file overrides the one the material holds
      // by now; without it, that colour stays.
      r->material.color = ReadColor(d, "color", r->material.color, ctx);
    };
    f["ParticleEffect"] = [](GameObject& o, const json& d, LoadContext& ctx) {
      auto* p = o.AddComponent<ParticleEffect>();
      p->duration = ctx.Float(d, "duration", 1.0f);
      p->loop = ctx.Bool(d, "loop", false);
      p->playOnAwake = ctx.Bool(d, "playOnAwake", false);
      p->color = ReadColor(d, "color", p->color, ctx);
    };
    f["Animator"] = [](GameObject& o, const json& d, LoadContext& ctx) {
      auto* a = o.AddComponent<Animator>();
      if (const json* states = Member(d, "states")) {
        if (!states->is_array()) ctx.Problem(TypeProblem("states", "a list of texts"));
        // The conditional produces a temporary, either a copy of the list or an empty array, which
        // the range-for keeps alive for the loop. A wrong type is therefore reported once and then
        // loops zero times. Entries that are not texts are passed over without a problem.
        for (const json& s : states->is_array() ? *states : json::array()) {
          if (s.is_string()) a->states.push_back(s.get<std::string>());
        }
      }
    };
    f["Camera"] = [](GameObject& o, const json& d, LoadContext& ctx) {
      auto* c = o.AddComponent<Camera>();
      c->fieldOfView = ctx.Float(d, "fieldOfView", 60.0f);
      c->nearClip = ctx.Float(d, "near", 1.0f);
      c->farClip = ctx.Float(d, "far", 5000.0f);
      c->isMain = ctx.Bool(d, "main", false);
    };
    return f;
  }();
  return factories;
}

}  // namespace

void ComponentRegistry::Register(std::string type, ComponentFactory factory) {
  // Assignment by key lets a later registration replace an earlier one, built-in types included.
  // Objects already built keep the components they have.
  Factories()[std::move(type)] = std::move(factory);
}

const ComponentFactory* ComponentRegistry::Find(std::string_view type) {
  auto& f = Factories();
  auto it = f.find(type);
  // The pointer leads into the map, whose nodes do not move, so registering other types leaves it
  // valid.
  return it == f.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------------------------
// Objects, materials, physics settings

GameObject* SceneLoader::BuildObject(const json& data, GameObject* parent, LoadContext& ctx) {
  // The context is shared by the whole tree, so the path is saved here and put back at the end.
  // Under Basket, the child Circle sets Basket/Circle, its own children extend that, and the next
  // sibling starts from Basket again. The early return below happens before the path changes and
  // needs no restoring.
  std::string parentPath = ctx._objectPath;
  if (!data.is_object()) {
    ctx.Problem("an object entry should be a JSON object; skipped");
    return nullptr;
  }
  std::string name = ctx.String(data, "name", "GameObject");
  ctx._objectPath = parentPath.empty() ? name : parentPath + "/" + name;

  GameObject* o = Scene::Instance().CreateObject(name, parent);
  o->SetLayer(ctx.String(data, "layer", "Default"));
  Transform local;
  local.position = ctx.Vector(data, "position", {});
  // When present, rotationQuat decides alone: if it is malformed, the rotation stays at the
  // Transform's initial value and "rotation" is not consulted.
  if (const json* q = Member(data, "rotationQuat")) {
    bool ok = q->is_array() && q->size() == 4;
    for (size_t i = 0; ok && i < 4; ++i)
      ok = IsFiniteNumber((*q)[i]);
    if (ok) {
      local.rotation = NormalizedQuat(
          {(*q)[0].get<float>(), (*q)[1].get<float>(), (*q)[2].get<float>(), (*q)[3].get<float>()});
    } else {
      ctx.Problem(TypeProblem("rotationQuat", "[x, y, z, w]"));
    }
  } else {
    local.rotation = FromEuler(ctx.Vector(data, "rotation", {}));
  }
  local.scale = ctx.Vector(data, "scale", {1, 1, 1});
  o->SetLocalTransform(local);
  o->SetPersistent(ctx.Bool(data, "persistent", false));

  if (const json* components = Member(data, "components")) {
    if (!components->is_array()) ctx.Problem(TypeProblem("components", "a list"));
    // The loop walks a temporary copy of the list, and c refers into it. Deferred actions run in
    // Finish, after that copy is gone, so a factory that calls Defer must copy what it needs from
    // its data argument and not capture the reference.
    for (const json& c : components->is_array() ? *components : json::array()) {
      std::string type = c.is_object() ? ctx.String(c, "type", "") : "";
      const ComponentFactory* factory = type.empty() ? nullptr : ComponentRegistry::Find(type);
      // An empty type covers an entry that is not an object, a missing type, an empty text and a
      // type that is not a text. In the last case String has already reported the member, so
      // {"type": 5} counts as two problems.
      if (!factory) {
        ctx.Problem(type.empty() ? std::string("a component without \"type\"; skipped")
                                 : "unknown component type \"" + type + "\"; skipped");
        continue;
      }
      // A factory returns nothing and may add several components, so whatever lies past the old
      // count is taken as its work. With 2 components before and 4 after, indexes 2 and 3 get the
      // flag. This relies on components being appended.
      size_t before = o->components().size();
      (*factory)(*o, c, ctx);
      bool enabled = ctx.Bool(c, "enabled", true);
      for (size_t i = before; i < o->components().size(); ++i) {
        o->components()[i]->enabled = enabled;
      }
    }
  }
  if (const json* children = Member(data, "children")) {
    if (!children->is_array()) ctx.Problem(TypeProblem("children", "a list"));
    for (const json& child : children->is_array() ? *children : json::array()) {
      // The result can be ignored: a child that is not an object has been reported by the call,
      // and its siblings are still built.
      BuildObject(child, o, ctx);
    }
  }
  // Deactivated last, so a template's inactive parts still build their components normally.
  o->SetActive(ctx.Bool(data, "active", true));
  // Put back only after "active" was read, so a problem with that member still names this object.
  ctx._objectPath = parentPath;
  return o;
}

void SceneLoader::DefineMaterials(const json& block, LoadContext& ctx) {
  if (!block.is_object()) {
    ctx.Problem(TypeProblem("materials", "an object of named materials"));
    return;
  }
  // An entry that is not an object, such as "red": 5, still defines red, with default values and
  // no problem logged, because Member finds nothing in it.
  for (auto it = block.begin(); it != block.end(); ++it) {
    Material m;
    m.name = it.key();
    m.color = ReadColor(it.value(), "color", m.color, ctx);
    m.emission = ReadColor(it.value(), "emission", m.emission, ctx);
    m.texture = ctx.String(it.value(), "texture", "");
    m.pattern = ctx.String(it.value(), "pattern", "");
    MaterialLibrary::Instance().Define(std::move(m));
  }
}

void SceneLoader::Finish(LoadContext& ctx) {
  // Deferred actions may add more; run until none is left.
  for (size_t i = 0; i < ctx._deferred.size(); ++i) {
    // Moved out of the list before the call, because an action that calls Defer can make the
    // vector reallocate and would otherwise have its own function object destroyed while running.
    auto action = std::move(ctx._deferred[i]);
    action();
  }
  ctx._deferred.clear();
}

namespace {

void ReadPhysics(const json& block, LoadContext& ctx) {
  if (!block.is_object()) {
    ctx.Problem(TypeProblem("physics", "an object"));
    return;
  }
  // Starts from the defaults of PhysicsSettings and not from the world's present settings, so a
  // block holding only gravity passes defaults for the rest. Without a physics block, Configure is
  // not called at all.
  PhysicsSettings s;
  s.gravity = ctx.Vector(block, "gravity", s.gravity);
  s.linearSleepThreshold = ctx.Float(block, "linearSleepThreshold", s.linearSleepThreshold);
  s.angularSleepThreshold = ctx.Float(block, "angularSleepThreshold", s.angularSleepThreshold);
  s.ccdMotionFactor = ctx.Float(block, "ccdMotionFactor", s.ccdMotionFactor);
  s.ccdSweptFactor = ctx.Float(block, "ccdSweptFactor", s.ccdSweptFactor);
  s.solverIterations = ctx.Int(block, "solverIterations", s.solverIterations);
  PhysicsWorld::Instance().Configure(s);
}

}  // namespace

LoadResult SceneLoader::LoadSceneText(std::string_view text, std::string_view source) {
  LoadResult result;
  LoadContext ctx{std::string(source)};
  json doc;
  // Both checks that can reject the file come before any change to physics, materials or the
  // Scene, so a rejected file leaves them as they were.
  if (std::optional<std::string> error = Parse(text, doc)) {
    result.error = "scene data " + std::string(source) + ": " + *error;
    log::Error(result.error + "; nothing loaded");
    return result;
  }
  if (!doc.is_object()) {
    result.error = "scene data " + std::string(source) + ": the top level should be an object";
    log::Error(result.error + "; nothing loaded");
    return result;
  }
  // Materials must precede objects, whose renderers look them up by name while being built. A
  // section the file lacks is skipped without a problem.
  if (const json* physics = Member(doc, "physics")) ReadPhysics(*physics, ctx);
  if (const json* materials = Member(doc, "materials")) DefineMaterials(*materials, ctx);
  if (const json* objects = Member(doc, "objects")) {
    if (!objects->is_array()) ctx.Problem(TypeProblem("objects", "a list"));
    for (const json& o : objects->is_array() ? *objects : json::array()) {
      // BuildObject gives null for an entry that is not an object, so roots can be shorter than
      // the list. Children are reached through their root and are not listed.
      if (GameObject* built = BuildObject(o, nullptr, ctx)) result.roots.push_back(built);
    }
  }
  // Runs once all roots exist, so a deferred action can look up objects in any tree of the file,
  // and before the count is copied below, so problems it reports through ctx are included.
  Finish(ctx);
  // A readable file counts as ok even when some members were bad; callers that care must look at
  // problems too.
  result.ok = true;
  result.problems = ctx.problems();
  return result;
}

std::optional<std::string> SceneLoader::Parse(std::string_view text, json& out) {
  // A message from this check ends the call before the parser sees the text. On either kind of
  // failure out is reset to null, so callers never get a half-filled document.
  if (auto deep = JsonDepthProblem(text)) {
    out = json();
    return deep;
  }
  try {
    out = json::parse(text);
  } catch (const json::exception& e) {
    out = json();
    return std::string(e.what());
  }
  return std::nullopt;
}

LoadResult SceneLoader::LoadScene(std::string_view name) {
  // The name "Court" gives scenes/Court.json, and this relative path is also the source that later
  // messages name.
  std::string relative = "scenes/" + std::string(name) + ".json";
  std::optional<std::string> text = Assets::ReadText(relative);
  if (!text) {
    LoadResult result;
    // Returned without a log line from here, whereas LoadSceneText logs the errors it returns.
    result.error = "scene data " + relative + ": cannot be read";
    return result;
  }
  return LoadSceneText(*text, relative);
}

}  // namespace hd
