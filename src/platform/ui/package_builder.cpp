// Builds UI objects from package definitions.
//
// Sections: value readers · errors · items · components · children · kind properties ·
// controllers and gears · relations and groups · transitions.

#include "platform/ui/package_builder.h"

#include <cmath>

#include "platform/log.h"
#include "platform/tween/ease.h"
#include "platform/ui/controller.h"
#include "platform/ui/g_button.h"
#include "platform/ui/g_combo_box.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_group.h"
#include "platform/ui/g_image.h"
#include "platform/ui/g_list.h"
#include "platform/ui/g_loader.h"
#include "platform/ui/g_movie_clip.h"
#include "platform/ui/g_progress_bar.h"
#include "platform/ui/g_rich_text_field.h"
#include "platform/ui/g_text_input.h"
#include "platform/ui/transition.h"

namespace hd {

using json = nlohmann::json;

// -- Value readers ----------------------------------------------------------------------------

namespace {

// Returns a pointer into `j`, valid as long as `j` is, or null for a missing key. Anything other
// than an object counts as having no keys, so callers may pass list elements without checking
// their type first. A key whose value is null is still found, and the typed readers then report it
// as a wrong type.
const json* Find(const json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

/// Numbers are clamped to a range no layout needs to exceed, so later arithmetic stays finite.
constexpr double kMaxCoord = 1e6;

// The finite test comes first because clamping NaN gives NaN back. An infinite value becomes 0,
// not the limit, while 2000000 becomes 1000000. Num and PairValue pass their numbers through here,
// so the limit also holds for scales and progress ranges.
float ClampNum(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<float>(std::clamp(v, -kMaxCoord, kMaxCoord));
}

// Builds the dotted path shown in error messages: "panel" and "title" give "panel.title", and a
// child of the item itself has just its own name.
std::string PathJoin(const std::string& base, std::string_view name) {
  if (base.empty()) return std::string(name);
  return base + "." + std::string(name);
}

}  // namespace

namespace {

/// Reads typed values; a wrong type is reported through `err` and gives the default.
struct Reader {
  // Must be set, as the readers call it without a test. The builders' lambdas capture the Where by
  // reference, so a Reader must not outlive the call that made it.
  std::function<void(const std::string&)> err;

  float Num(const json& j, const char* key, float def) const {
    const json* v = Find(j, key);
    if (!v) return def;
    if (!v->is_number()) {
      err(std::string("'") + key + "' must be a number");
      return def;
    }
    return ClampNum(v->get<double>());
  }
  int32_t Int(const json& j, const char* key, int32_t def, int32_t lo, int32_t hi) const {
    const json* v = Find(j, key);
    if (!v) return def;
    if (!v->is_number()) {
      err(std::string("'") + key + "' must be a number");
      return def;
    }
    // Goes through double and clamps before the cast, since casting a double outside the int32_t
    // range is undefined. Fractions are cut toward zero, so 2.9 reads as 2, and `lo` must not
    // exceed `hi`.
    const double d = v->get<double>();
    if (!std::isfinite(d)) return def;
    return static_cast<int32_t>(std::clamp(d, static_cast<double>(lo), static_cast<double>(hi)));
  }
  bool Bool(const json& j, const char* key, bool def) const {
    const json* v = Find(j, key);
    if (!v) return def;
    if (!v->is_boolean()) {
      err(std::string("'") + key + "' must be true or false");
      return def;
    }
    return v->get<bool>();
  }
  // Keeps a missing text apart from an empty one: with "title": "" the caller gets an empty string
  // and applies it, with no key it gets nullopt and leaves the old title in place.
  std::optional<std::string> Str(const json& j, const char* key) const {
    const json* v = Find(j, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) {
      err(std::string("'") + key + "' must be a text");
      return std::nullopt;
    }
    return v->get<std::string>();
  }
  std::string Str(const json& j, const char* key, std::string_view def) const {
    auto s = Str(j, key);
    return s ? *s : std::string(def);
  }
  /// [a, b] pairs.
  std::optional<Vec2> Pair(const json& j, const char* key) const {
    const json* v = Find(j, key);
    if (!v) return std::nullopt;
    return PairValue(*v, key);
  }
  std::optional<Vec2> PairValue(const json& v, const char* key) const {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
      err(std::string("'") + key + "' must be [number, number]");
      return std::nullopt;
    }
    return Vec2{ClampNum(v[0].get<double>()), ClampNum(v[1].get<double>())};
  }
  std::optional<Color> ColorValue(const json& v, const char* key) const {
    if (v.is_string()) {
      if (auto c = ParseColor(v.get_ref<const std::string&>())) return c;
    }
    err(std::string("'") + key + "' must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return std::nullopt;
  }
  std::optional<Color> Col(const json& j, const char* key) const {
    const json* v = Find(j, key);
    if (!v) return std::nullopt;
    return ColorValue(*v, key);
  }
  /// A text from a fixed set; -1 when missing or unknown (unknown is reported).
  template <size_t N>
  int Enum(const json& j, const char* key, const char* const (&names)[N]) const {
    // -1 covers three cases: missing, not a text, and not in `names`. The last two have been
    // reported by then, so a caller that needs the key looks it up with Find and reports just its
    // absence.
    auto s = Str(j, key);
    if (!s) return -1;
    for (size_t i = 0; i < N; ++i) {
      if (*s == names[i]) return static_cast<int>(i);
    }
    std::string allowed;
    for (size_t i = 0; i < N; ++i)
      allowed += (i ? ", " : "") + std::string(names[i]);
    err(std::string("'") + key + "' is '" + *s + "', expected one of " + allowed);
    return -1;
  }
  std::vector<std::string> StrList(const json& j, const char* key) const {
    std::vector<std::string> out;
    const json* v = Find(j, key);
    if (!v) return out;
    if (!v->is_array()) {
      err(std::string("'") + key + "' must be a list of texts");
      return out;
    }
    // Bad entries are reported one by one and left out while the rest stay, so later entries move
    // up: ["a", 1, "b"] gives "a" and "b".
    for (const auto& e : *v) {
      if (e.is_string()) {
        out.push_back(e.get<std::string>());
      } else {
        err(std::string("'") + key + "' must be a list of texts");
      }
    }
    return out;
  }
};

// In these tables the position is the value: Enum returns the index and callers cast it to the
// matching enum type. An entry must therefore be added or moved in both places together; "shrink"
// at index 3 is AutoSizeType::Shrink.
constexpr const char* kAlignNames[] = {"left", "center", "right"};
constexpr const char* kVAlignNames[] = {"top", "middle", "bottom"};
constexpr const char* kAutoSizeNames[] = {"none", "both", "height", "shrink"};
constexpr const char* kOverflowNames[] = {"visible", "hidden", "scroll"};
constexpr const char* kShapeNames[] = {"empty", "rect", "roundRect", "ellipse", "polygon"};
constexpr const char* kFillNames[] = {
    "none", "scale", "scaleMatchHeight", "scaleMatchWidth", "scaleFree", "scaleNoBorder"};
constexpr const char* kLayoutNames[] = {"column", "row", "flowHorizontal", "flowVertical"};
constexpr const char* kSelectionNames[] = {"none", "single"};
constexpr const char* kButtonModeNames[] = {"common", "check", "radio"};
constexpr const char* kTitleTypeNames[] = {"percent", "valueAndMax", "value", "max"};
constexpr const char* kRelationNames[] = {"width",        "height", "size",       "centerCenter",
                                          "middleMiddle", "center", "rightRight", "bottomBottom"};
constexpr const char* kGearNames[] = {"display", "xy", "size", "look", "color", "text", "icon"};
constexpr const char* kPropNames[] = {"xy",      "size",  "scale", "pivot", "alpha",    "rotation",
                                      "visible", "color", "text",  "icon",  "animation"};
constexpr const char* kFillMethodNames[] = {"none", "horizontal", "vertical"};

}  // namespace

// -- Errors -----------------------------------------------------------------------------------

void PackageBuilder::Error(const Where& where, std::string_view message, bool always) {
  // While a package is being checked, each problem is logged and recorded. When objects are built
  // for use, just those flagged `always` are logged, so a mistake found by the check is not
  // repeated for each instance built.
  if (!_checking && !always) return;
  std::string text = "UI package '" + _pkg.file() + "': item '" + std::string(where.item) + "'";
  if (!where.path.empty()) text += ": '" + where.path + "'";
  text += ": ";
  text += message;
  log::Error(text);
  // Has to follow the log call, because the text is moved from. The cast is needed as the builder
  // sees its package as const.
  if (_checking) const_cast<UIPackage&>(_pkg)._errors.push_back(std::move(text));
}

std::string PackageBuilder::ResolveURL(const UIPackage& pkg, std::string_view text) {
  if (text.empty()) return {};
  if (text.substr(0, 5) == "ui://") return UIPackage::ParseURL(text) ? std::string(text) : "";
  if (text.find('/') != std::string_view::npos) return {};
  return UIPackage::GetItemURL(pkg.name(), text);
}

// -- Items ------------------------------------------------------------------------------------

GObjectPtr PackageBuilder::Build(const PackageItem& item, const ObjectCreator& userClass) {
  const Where where{item.name, {}};
  // The counter is shared by nested builders, so an item that contains itself, directly or through
  // others, is stopped here instead of exhausting the stack. The message appears outside the check
  // as well, since the caller gets null.
  if (s_depth >= kMaxDepth) {
    Error(where, "components nested too deeply (does an item contain itself?)", true);
    return nullptr;
  }
  // Lowers the depth on each way out of the function, so a build that ends early does not leave
  // less room for the next.
  struct DepthGuard {
    DepthGuard() { ++s_depth; }
    ~DepthGuard() { --s_depth; }
  } guard;

  GObjectPtr obj;
  switch (item.type) {
    case PackageItemType::Image: {
      auto img = std::make_shared<GImage>();
      img->SetImage(item.image);
      img->SetSize(item.width, item.height);
      obj = img;
      break;
    }
    case PackageItemType::MovieClip: {
      auto mc = std::make_shared<GMovieClip>();
      mc->SetFrames(item.frames);
      mc->SetInterval(item.interval);
      mc->SetSize(item.width, item.height);
      obj = mc;
      break;
    }
    case PackageItemType::Component: {
      // `userClass` may be unset or return null; both lead to the default class without a message.
      // An object that is not a GComponent is dropped, because BuildComponent below needs one to
      // fill.
      if (userClass) obj = userClass();
      if (obj && !obj->As<GComponent>()) {
        Error(where, "the custom class for this item is not a component; using the default", true);
        obj.reset();
      }
      if (!obj) {
        switch (item.objectKind) {
          case ObjectKind::Button:
            obj = std::make_shared<GButton>();
            break;
          case ObjectKind::Label:
            obj = std::make_shared<GLabel>();
            break;
          case ObjectKind::ProgressBar:
            obj = std::make_shared<GProgressBar>();
            break;
          case ObjectKind::Slider:
            obj = std::make_shared<GSlider>();
            break;
          case ObjectKind::ComboBox:
            obj = std::make_shared<GComboBox>();
            break;
          default:
            obj = std::make_shared<GComponent>();
            break;
        }
      }
      auto* com = obj->As<GComponent>();
      if (item.def) BuildComponent(*com, *item.def, where);
      break;
    }
  }
  obj->SetName(item.name);
  obj->SetResourceURL(item.url());
  // Taken after the definition has set the size. When the object becomes a child of another
  // component, ApplyCommon later replaces this and the name with the child's own.
  obj->SetInitSize(obj->width(), obj->height());
  return obj;
}

// -- Components -------------------------------------------------------------------------------

void PackageBuilder::BuildComponent(GComponent& com, const json& def, const Where& where) {
  Reader r{[&](const std::string& m) { Error(where, m); }};
  // The steps below depend on their order: gears look up the controllers by name, and transition
  // steps look up the children. A size missing from the definition keeps what the component
  // already has, including one set by a custom class.
  const Vec2 size{r.Num(def, "width", com.width()), r.Num(def, "height", com.height())};
  com.SetSize(size.x, size.y);
  com.SetOpaque(r.Bool(def, "opaque", true));
  if (int o = r.Enum(def, "overflow", kOverflowNames); o >= 0) {
    com.SetOverflow(static_cast<Overflow>(o));
  }
  if (const json* c = Find(def, "controllers")) BuildControllers(com, *c, where);
  const json* children = Find(def, "children");
  if (children && !children->is_array()) {
    Error(where, "'children' must be a list");
    children = nullptr;
  }
  if (children) {
    size_t index = 0;
    for (const auto& childDef : *children) {
      std::string childName = childDef.is_object() ? r.Str(childDef, "name", "") : "";
      // The "#2" form is for error paths alone: the third child, if it has no name, is reported as
      // "#2" but its object keeps an empty name. The index counts definitions that fail as well.
      if (childName.empty()) childName = "#" + std::to_string(index);
      ++index;
      const Where childWhere{where.item, PathJoin(where.path, childName)};
      if (GObjectPtr child = BuildChild(childDef, childWhere)) com.AddChild(std::move(child));
    }
    // A second pass over the same definitions, so that a child can relate to a sibling listed
    // after it or join a group listed later.
    LinkChildren(com, *children, where);
  }
  if (const json* t = Find(def, "transitions")) BuildTransitions(com, *t, where);
  com.ConstructExtension();
  ApplyExtensionSection(com, def, where);
}

void PackageBuilder::BuildControllers(GComponent& com, const json& list, const Where& where) {
  Reader r{[&](const std::string& m) { Error(where, m); }};
  if (!list.is_array()) {
    Error(where, "'controllers' must be a list");
    return;
  }
  for (const auto& c : list) {
    auto name = r.Str(c, "name");
    if (!name || name->empty()) {
      Error(where, "a controller has no name");
      continue;
    }
    if (com.GetController(*name)) {
      Error(where, "controller '" + *name + "' is defined twice");
      continue;
    }
    std::vector<std::string> pages = r.StrList(c, "pages");
    const int32_t selected = r.Int(c, "selected", 0, 0, 1 << 20);
    com.AddController(std::make_unique<Controller>(&com, *name, std::move(pages), selected));
  }
}

// -- Children ---------------------------------------------------------------------------------

GObjectPtr PackageBuilder::NewObject(std::string_view kind, const json& def, const Where& where) {
  Reader r{[&](const std::string& m) { Error(where, m); }};
  // Leaf kinds are created bare and filled by ApplyKindProps from BuildChild. Movie clips and
  // component kinds are different: their content comes from 'src' or, for components, from the
  // definition itself, so it is loaded here.
  if (kind == "graph") return std::make_shared<GGraph>();
  if (kind == "image") return std::make_shared<GImage>();
  if (kind == "text") return std::make_shared<GTextField>();
  if (kind == "richtext") return std::make_shared<GRichTextField>();
  if (kind == "input") return std::make_shared<GTextInput>();
  if (kind == "loader") return std::make_shared<GLoader>();
  if (kind == "list") return std::make_shared<GList>();
  if (kind == "group") return std::make_shared<GGroup>();
  if (kind == "movieclip") {
    auto mc = std::make_shared<GMovieClip>();
    if (auto src = r.Str(def, "src")) {
      const std::string url = ResolveURL(_pkg, *src);
      const PackageItem* item = url.empty() ? nullptr : UIPackage::FindItemByURL(url);
      if (item && item->type == PackageItemType::MovieClip) {
        mc->SetResourceURL(item->url());
        mc->SetFrames(item->frames);
        mc->SetInterval(item->interval);
        mc->SetSize(item->width, item->height);
      } else {
        Error(where, "'src' is not a movie clip: '" + *src + "'", !_checking);
      }
    }
    return mc;
  }
  const bool componentLike = kind == "component" || kind == "button" || kind == "label" ||
                             kind == "progressbar" || kind == "slider" || kind == "combobox";
  if (!componentLike) {
    // Reported during the check alone; in a build for use the child is silently left out.
    Error(where, "unknown object kind '" + std::string(kind) + "'");
    return nullptr;
  }
  if (auto src = r.Str(def, "src")) {
    const std::string url = ResolveURL(_pkg, *src);
    if (url.empty()) {
      Error(where, "bad address in 'src': '" + *src + "'", true);
      return nullptr;
    }
    auto parsed = UIPackage::ParseURL(url);
    // An address flagged byId is not counted as the same package, even if it points into this one,
    // so it takes the path for other packages.
    const bool samePackage = parsed && !parsed->byId && parsed->package == _pkg.name();
    // Items of this package are checked when it loads; other packages only when used.
    if (_checking && !samePackage) return nullptr;
    const PackageItem* item =
        samePackage ? _pkg.GetItem(parsed->item) : UIPackage::FindItemByURL(url);
    if (!item) {
      // `always` is on for other packages because the check has returned before this point for
      // them, so this is the first chance to report.
      Error(where, "no item '" + url + "'", !samePackage);
      return nullptr;
    }
    // A builder for the owning package, so bare names inside the item resolve there and not in the
    // package that uses it. Checking is off, so its ordinary errors are not recorded for each use.
    PackageBuilder sub(*item->owner, false);
    return sub.Build(*item, {});
  }
  GObjectPtr obj;
  if (kind == "button")
    obj = std::make_shared<GButton>();
  else if (kind == "label")
    obj = std::make_shared<GLabel>();
  else if (kind == "progressbar")
    obj = std::make_shared<GProgressBar>();
  else if (kind == "slider")
    obj = std::make_shared<GSlider>();
  else if (kind == "combobox")
    obj = std::make_shared<GComboBox>();
  else
    obj = std::make_shared<GComponent>();
  // No 'src' means the child definition doubles as the component definition, so nesting written
  // inline uses up the same depth as nested items.
  if (s_depth >= kMaxDepth) {
    Error(where, "components nested too deeply", true);
    return nullptr;
  }
  ++s_depth;
  BuildComponent(*obj->As<GComponent>(), def, where);
  --s_depth;
  return obj;
}

GObjectPtr PackageBuilder::BuildChild(const json& def, const Where& where) {
  if (!def.is_object()) {
    Error(where, "a child must be an object");
    return nullptr;
  }
  Reader r{[&](const std::string& m) { Error(where, m); }};
  auto kind = r.Str(def, "kind");
  if (!kind) {
    Error(where, "child has no 'kind'");
    return nullptr;
  }
  GObjectPtr obj = NewObject(*kind, def, where);
  if (!obj) return nullptr;
  // The order decides who wins. Kind properties may size the object from its picture, the common
  // ones then apply an explicit width or height, and overrides come last: an inline progress bar
  // with "value": 30 and a "progress" section whose value is 50 is set to 50 first and to 30 here.
  ApplyKindProps(*obj, def, where);
  ApplyCommon(*obj, def, where);
  if (auto* com = obj->As<GComponent>()) ApplyComponentOverrides(*com, def, where);
  return obj;
}

void PackageBuilder::ApplyCommon(GObject& obj, const json& def, const Where& where) {
  Reader r{[&](const std::string& m) { Error(where, m); }};
  // Replaces the item name given by Build, with an empty name if the child has none.
  obj.SetName(r.Str(def, "name", ""));
  // Falling back to the current size lets one side change alone: a 64 by 32 picture with "width":
  // 100 becomes 100 by 32.
  const float w = r.Num(def, "width", obj.width()), h = r.Num(def, "height", obj.height());
  obj.SetSize(w, h);
  obj.SetXY(r.Num(def, "x", 0), r.Num(def, "y", 0));
  if (auto s = r.Pair(def, "scale")) obj.SetScale(s->x, s->y);
  obj.SetRotation(r.Num(def, "rotation", 0));
  if (auto p = r.Pair(def, "pivot")) obj.SetPivot(p->x, p->y, r.Bool(def, "anchor", false));
  obj.SetAlpha(r.Num(def, "alpha", 1));
  obj.SetVisible(r.Bool(def, "visible", true));
  // The default is the object's current state, not true, because classes may choose their own:
  // GTextInput turns touch on in its constructor.
  obj.SetTouchable(r.Bool(def, "touchable", obj.touchable()));
  obj.SetGrayed(r.Bool(def, "grayed", false));
  obj.SetSortingOrder(r.Int(def, "sortingOrder", 0, -100000, 100000));
  obj.SetInitSize(obj.width(), obj.height());
}

// -- Kind properties --------------------------------------------------------------------------

void PackageBuilder::ApplyKindProps(GObject& obj, const json& def, const Where& where) {
  Reader r{[&](const std::string& m) { Error(where, m); }};
  if (auto* g = obj.As<GGraph>()) {
    const int shape = r.Enum(def, "shape", kShapeNames);
    const Color fill = r.Col(def, "fill").value_or(Color::White());
    const Color line = r.Col(def, "line").value_or(Color::Black());
    const float lineSize = r.Num(def, "lineSize", 0);
    g->SetColor(fill);
    g->SetLine(lineSize, line);
    g->SetCornerRadius(r.Num(def, "radius", 0));
    g->SetShape(shape < 0 ? GraphShape::Rect : static_cast<GraphShape>(shape));
    // A 'points' list leads to DrawPolygon whatever 'shape' says. Points that are not number pairs
    // are reported and dropped, and the others keep their order.
    if (const json* pts = Find(def, "points")) {
      std::vector<Vec2> points;
      if (pts->is_array()) {
        for (const auto& p : *pts) {
          if (auto v = r.PairValue(p, "points")) points.push_back(*v);
        }
      } else {
        Error(where, "'points' must be a list of [x, y]");
      }
      g->DrawPolygon(std::move(points), fill, lineSize, line);
    }
    return;
  }
  if (auto* img = obj.As<GImage>()) {
    if (auto src = r.Str(def, "src")) {
      const std::string url = ResolveURL(_pkg, *src);
      const PackageItem* item = url.empty() ? nullptr : UIPackage::FindItemByURL(url);
      auto parsed = url.empty() ? std::nullopt : UIPackage::ParseURL(url);
      const bool samePackage = parsed && !parsed->byId && parsed->package == _pkg.name();
      // The message depends on what can be known while checking. A wrong item type, a missing item
      // of this package or a bad address is recorded by the check; a missing picture of another
      // package is kept quiet until an object is built for use.
      if (item && item->type == PackageItemType::Image) {
        img->SetImage(item->image);
        img->SetSize(item->width, item->height);
      } else if (item || samePackage || url.empty()) {
        Error(where, "'src' is not a picture: '" + *src + "'");
      } else if (!_checking) {
        Error(where, "no picture '" + url + "'", true);
      }
    }
    if (auto c = r.Col(def, "color")) img->SetColor(*c);
    img->SetFlip(r.Bool(def, "flipX", false), r.Bool(def, "flipY", false));
    if (int m = r.Enum(def, "fillMethod", kFillMethodNames); m >= 0) {
      img->SetFill(static_cast<FillMethod>(m), r.Num(def, "fillAmount", 1));
    }
    return;
  }
  if (auto* tf = obj.As<GTextField>()) {
    tf->SetFontSize(r.Num(def, "fontSize", 24));
    if (auto c = r.Col(def, "color")) tf->SetColor(*c);
    tf->SetBold(r.Bool(def, "bold", false));
    if (int a = r.Enum(def, "align", kAlignNames); a >= 0) tf->SetAlign(static_cast<AlignType>(a));
    if (int a = r.Enum(def, "valign", kVAlignNames); a >= 0) {
      tf->SetVerticalAlign(static_cast<VertAlignType>(a));
    }
    if (auto c = r.Col(def, "outline")) tf->SetOutline(r.Num(def, "outlineSize", 1), *c);
    tf->SetLetterSpacing(r.Num(def, "letterSpacing", 0));
    tf->SetLineSpacing(r.Num(def, "lineSpacing", 0));
    tf->SetSingleLine(r.Bool(def, "singleLine", false));
    const bool hasSize = Find(def, "width") || Find(def, "height");
    const int autoSize = r.Enum(def, "autoSize", kAutoSizeNames);
    // Without an explicit 'autoSize', one given side is enough to fix the size: "width": 200 gives
    // None, neither side gives Both. Inputs stay None so typing does not resize them. A valid
    // 'autoSize' overrides all of this, for inputs as well.
    AutoSizeType as = obj.As<GTextInput>() ? AutoSizeType::None
                      : hasSize            ? AutoSizeType::None
                                           : AutoSizeType::Both;
    if (autoSize >= 0) as = static_cast<AutoSizeType>(autoSize);
    // Size first, so wrapping and shrinking see the final width.
    tf->SetSize(r.Num(def, "width", tf->width()), r.Num(def, "height", tf->height()));
    tf->SetAutoSize(as);
    // Turned on before the text is set, so the first display text already has its variables
    // replaced.
    if (r.Bool(def, "vars", false)) tf->EnableTemplateVars(true);
    tf->SetText(r.Str(def, "text", ""));
    if (auto* in = obj.As<GTextInput>()) {
      // Restriction and length limit act on text typed through InsertText, so the initial text set
      // above stays whole even if it is longer than 'maxLength'.
      in->SetPromptText(r.Str(def, "prompt", ""));
      in->SetMaxLength(r.Int(def, "maxLength", 0, 0, 1 << 20));
      in->SetRestrict(r.Str(def, "restrict", ""));
      in->SetPassword(r.Bool(def, "password", false));
      in->SetEditable(r.Bool(def, "editable", true));
    }
    return;
  }
  if (auto* ld = obj.As<GLoader>()) {
    ld->SetSize(r.Num(def, "width", 0), r.Num(def, "height", 0));
    const int fill = r.Enum(def, "fill", kFillNames);
    const int align = r.Enum(def, "align", kAlignNames);
    const int valign = r.Enum(def, "valign", kVAlignNames);
    ld->SetFill(fill < 0 ? LoaderFill::None : static_cast<LoaderFill>(fill));
    ld->SetAlign(align < 0 ? AlignType::Left : static_cast<AlignType>(align),
                 valign < 0 ? VertAlignType::Top : static_cast<VertAlignType>(valign));
    ld->SetAutoSize(r.Bool(def, "autoSize", false));
    ld->SetShrinkOnly(r.Bool(def, "shrinkOnly", false));
    ld->SetOpaque(false);
    if (auto c = r.Col(def, "color")) ld->SetColor(*c);
    if (auto url = r.Str(def, "url"); url && !url->empty()) {
      const std::string resolved = ResolveURL(_pkg, *url);
      if (resolved.empty()) {
        Error(where, "bad address in 'url': '" + *url + "'");
      } else {
        auto parsed = UIPackage::ParseURL(resolved);
        const bool samePackage = parsed && !parsed->byId && parsed->package == _pkg.name();
        // A missing item of this package is reported and not handed to the loader. An address in
        // another package is not tried during the check, and in a build for use goes to the loader
        // without a lookup here.
        if (samePackage && !_pkg.GetItem(parsed->item)) {
          Error(where, "no item '" + resolved + "'");
        } else if (!_checking || samePackage) {
          ld->SetURL(resolved);
        }
      }
    }
    return;
  }
  if (auto* list = obj.As<GList>()) {
    list->SetSize(r.Num(def, "width", 0), r.Num(def, "height", 0));
    if (auto item = r.Str(def, "defaultItem")) {
      const std::string url = ResolveURL(_pkg, *item);
      if (url.empty()) {
        Error(where, "bad address in 'defaultItem': '" + *item + "'");
      } else {
        list->SetDefaultItem(url);
      }
    }
    const int layout = r.Enum(def, "layout", kLayoutNames);
    if (layout >= 0) list->SetLayout(static_cast<ListLayout>(layout));
    list->SetGaps(r.Num(def, "lineGap", 0), r.Num(def, "columnGap", 0));
    list->SetLineCount(r.Int(def, "lineCount", 0, 0, 10000));
    const int sel = r.Enum(def, "selectionMode", kSelectionNames);
    if (sel >= 0) list->SetSelectionMode(static_cast<ListSelectionMode>(sel));
    if (int o = r.Enum(def, "overflow", kOverflowNames); o >= 0) {
      list->SetOverflow(static_cast<Overflow>(o));
    }
    // Chosen before SetNumItems below, together with layout and gaps, so the list is configured
    // before it gets items.
    if (r.Bool(def, "virtual", false)) list->SetVirtual();
    const int32_t n = r.Int(def, "numItems", 0, 0, kMaxListItems);
    // A count without a default item is ignored, as there would be nothing to make the items from.
    if (n > 0 && !list->defaultItem().empty()) list->SetNumItems(n);
    return;
  }
  if (auto* mc = obj.As<GMovieClip>()) {
    mc->SetPlaying(r.Bool(def, "playing", true));
    mc->SetFrame(r.Int(def, "frame", 0, 0, 1 << 20));
    if (auto c = r.Col(def, "color")) mc->SetColor(*c);
    return;
  }
}

void PackageBuilder::ApplyExtensionSection(GComponent& com, const json& def, const Where& where) {
  Reader r{[&](const std::string& m) { Error(where, m); }};
  // Each class reads a section of its own, and a missing section is not the same as an empty one:
  // without "progress" the bar keeps its built-in values, while "progress": {} sets 0, 100 and 50.
  if (auto* b = com.As<GButton>()) {
    const json* s = Find(def, "button");
    if (!s) return;
    if (int m = r.Enum(*s, "mode", kButtonModeNames); m >= 0)
      b->SetMode(static_cast<ButtonMode>(m));
    if (auto t = r.Str(*s, "title")) b->SetTitle(*t);
    if (auto t = r.Str(*s, "selectedTitle")) b->SetSelectedTitle(*t);
    if (auto i = r.Str(*s, "icon")) b->SetIcon(ResolveURL(_pkg, *i));
    if (auto i = r.Str(*s, "selectedIcon")) b->SetSelectedIcon(ResolveURL(_pkg, *i));
    if (auto c = r.Col(*s, "titleColor")) b->SetTitleColor(*c);
    if (const json* fs = Find(*s, "titleFontSize")) {
      if (fs->is_number()) b->SetTitleFontSize(ClampNum(fs->get<double>()));
    }
    b->SetSelected(r.Bool(*s, "selected", false));
    return;
  }
  if (auto* l = com.As<GLabel>()) {
    const json* s = Find(def, "label");
    if (!s) return;
    if (auto t = r.Str(*s, "title")) l->SetText(*t);
    if (auto i = r.Str(*s, "icon")) l->SetIcon(ResolveURL(_pkg, *i));
    if (auto c = r.Col(*s, "titleColor")) l->SetTitleColor(*c);
    return;
  }
  if (auto* p = com.As<GProgressBar>()) {
    const json* s = Find(def, "progress");
    if (!s) return;
    // Min and max go in before the value, so the value is set against its final range.
    p->SetMin(r.Num(*s, "min", 0));
    p->SetMax(r.Num(*s, "max", 100));
    p->SetValue(r.Num(*s, "value", 50));
    if (int t = r.Enum(*s, "titleType", kTitleTypeNames); t >= 0) {
      p->SetTitleType(static_cast<ProgressTitleType>(t));
    }
    return;
  }
  if (auto* sl = com.As<GSlider>()) {
    const json* s = Find(def, "slider");
    if (!s) return;
    sl->SetMin(r.Num(*s, "min", 0));
    sl->SetMax(r.Num(*s, "max", 100));
    sl->SetWholeNumbers(r.Bool(*s, "wholeNumbers", false));
    sl->SetValue(r.Num(*s, "value", 50));
    if (int t = r.Enum(*s, "titleType", kTitleTypeNames); t >= 0) {
      sl->SetTitleType(static_cast<ProgressTitleType>(t));
    }
    return;
  }
  if (auto* cb = com.As<GComboBox>()) {
    const json* s = Find(def, "combobox");
    if (!s) return;
    cb->SetItems(r.StrList(*s, "items"));
    cb->SetValues(r.StrList(*s, "values"));
    cb->SetVisibleItemCount(r.Int(*s, "visibleItemCount", 6, 1, 100));
    if (auto d = r.Str(*s, "dropdownItem")) cb->SetDropdownItem(ResolveURL(_pkg, *d));
    // Comes after the items it points into. The lower limit of -1 lets a definition ask for an
    // index before the first item.
    cb->SetSelectedIndex(r.Int(*s, "selected", 0, -1, 1 << 20));
    return;
  }
}

void PackageBuilder::ApplyComponentOverrides(GComponent& com, const json& def, const Where& where) {
  Reader r{[&](const std::string& m) { Error(where, m); }};
  // 'title' and 'text' end in the same setter, so 'text' wins when a child has both.
  if (auto t = r.Str(def, "title")) com.SetText(*t);
  if (auto t = r.Str(def, "text")) com.SetText(*t);
  if (auto i = r.Str(def, "icon")) com.SetIcon(ResolveURL(_pkg, *i));
  if (auto* b = com.As<GButton>()) {
    // The Find test matters because Bool would return false for a missing key and clear a
    // selection made by the item's own definition.
    if (Find(def, "selected")) b->SetSelected(r.Bool(def, "selected", false));
  }
  if (auto* p = com.As<GProgressBar>()) {
    // Same rule as for buttons: a child with just "value": 30, built from an item whose max is
    // 200, keeps 200.
    if (Find(def, "min")) p->SetMin(r.Num(def, "min", 0));
    if (Find(def, "max")) p->SetMax(r.Num(def, "max", 100));
    if (Find(def, "value")) p->SetValue(r.Num(def, "value", 0));
  }
  if (auto* s = com.As<GSlider>()) {
    if (Find(def, "min")) s->SetMin(r.Num(def, "min", 0));
    if (Find(def, "max")) s->SetMax(r.Num(def, "max", 100));
    if (Find(def, "value")) s->SetValue(r.Num(def, "value", 0));
  }
  if (auto* cb = com.As<GComboBox>()) {
    if (Find(def, "items")) cb->SetItems(r.StrList(def, "items"));
  }
  // "pages": {"controllerName": "pageName"} selects pages of the child's own controllers.
  if (const json* pages = Find(def, "pages")) {
    if (!pages->is_object()) {
      Error(where, "'pages' must map controller names to page names");
      return;
    }
    for (const auto& [ctrl, page] : pages->items()) {
      // Looked up in the child itself, not in its parent as gears do. A bad entry is reported and
      // the others still apply.
      Controller* c = com.GetController(ctrl);
      if (!c) {
        Error(where, "no controller '" + ctrl + "'");
        continue;
      }
      if (!page.is_string() || !c->SetSelectedPage(page.get<std::string>())) {
        Error(where, "controller '" + ctrl + "' has no such page");
      }
    }
  }
}

// -- Controllers and gears --------------------------------------------------------------------

void PackageBuilder::BuildGears(GObject& obj, GComponent& parent, const json& list,
                                const Where& where) {
  Reader r{[&](const std::string& m) { Error(where, m); }};
  if (!list.is_array()) {
    Error(where, "'gears' must be a list");
    return;
  }
  for (const auto& g : list) {
    const int type = r.Enum(g, "type", kGearNames);
    if (type < 0) {
      // Enum has already reported an unknown type, so just a missing one needs a message here.
      if (!Find(g, "type")) Error(where, "a gear has no 'type'");
      continue;
    }
    auto ctrlName = r.Str(g, "controller");
    Controller* ctrl = ctrlName ? parent.GetController(*ctrlName) : nullptr;
    if (!ctrl) {
      Error(where, "gear '" + std::string(kGearNames[type]) +
                       "' names no controller of the parent" +
                       (ctrlName ? ": '" + *ctrlName + "'" : std::string()));
      continue;
    }
    const json* values = Find(g, "values");
    if (values && !values->is_object()) {
      Error(where, "gear 'values' must map page names to values");
      values = nullptr;
    }
    auto checkPage = [&](const std::string& page) {
      // Values for a page the controller lacks are reported and skipped, so a misspelt name does
      // not end up as an entry that no page can reach.
      if (!ctrl->HasPage(page)) {
        Error(where, "controller '" + ctrl->name() + "' has no page '" + page + "'");
        return false;
      }
      return true;
    };
    std::unique_ptr<GearBase> gear;
    switch (static_cast<GearType>(type)) {
      case GearType::Display: {
        auto pages = r.StrList(g, "pages");
        for (const auto& p : pages)
          checkPage(p);
        gear = std::make_unique<GearDisplay>(&obj, ctrl, std::move(pages));
        break;
      }
      case GearType::XY:
      case GearType::Size: {
        const bool xy = type == static_cast<int>(GearType::XY);
        // The property as the child was built is the default for pages without a value. That is
        // why gears are built after BuildChild has finished with the object; 'default' replaces it
        // for position and size alone.
        const Vec2 current = xy ? obj.xy() : obj.size();
        const Vec2 dflt = r.Pair(g, "default").value_or(current);
        std::unique_ptr<GearValue<Vec2>> v;
        if (xy) {
          v = std::make_unique<GearXY>(&obj, ctrl, dflt);
        } else {
          v = std::make_unique<GearSize>(&obj, ctrl, dflt);
        }
        if (values) {
          for (const auto& [page, val] : values->items()) {
            if (!checkPage(page)) continue;
            if (auto p = r.PairValue(val, "values")) v->SetValue(page, *p);
          }
        }
        gear = std::move(v);
        break;
      }
      case GearType::Look: {
        auto v = std::make_unique<GearLook>(&obj, ctrl,
                                            LookValue{obj.alpha(), obj.grayed(), obj.touchable()});
        if (values) {
          for (const auto& [page, val] : values->items()) {
            if (!checkPage(page)) continue;
            if (!val.is_object()) {
              Error(where, "look values must be objects with alpha, grayed, touchable");
              continue;
            }
            // Fields left out take the object's built state: {"alpha": 0.5} on a touchable object
            // that is not grayed stores 0.5, false, true.
            v->SetValue(page, LookValue{r.Num(val, "alpha", obj.alpha()),
                                        r.Bool(val, "grayed", obj.grayed()),
                                        r.Bool(val, "touchable", obj.touchable())});
          }
        }
        gear = std::move(v);
        break;
      }
      case GearType::Color: {
        // Checked here because GearColor::Apply does nothing on an object without IColored, and
        // the mistake in the definition would go unnoticed.
        auto* colored = dynamic_cast<IColored*>(&obj);
        if (!colored) {
          Error(where, "a colour gear on an object without colour");
          continue;
        }
        auto v = std::make_unique<GearColor>(&obj, ctrl, colored->color());
        if (values) {
          for (const auto& [page, val] : values->items()) {
            if (!checkPage(page)) continue;
            if (auto c = r.ColorValue(val, "values")) v->SetValue(page, *c);
          }
        }
        gear = std::move(v);
        break;
      }
      case GearType::Text:
      case GearType::Icon: {
        const bool text = type == static_cast<int>(GearType::Text);
        std::unique_ptr<GearValue<std::string>> v;
        if (text) {
          v = std::make_unique<GearText>(&obj, ctrl, obj.text());
        } else {
          v = std::make_unique<GearIcon>(&obj, ctrl, obj.icon());
        }
        if (values) {
          for (const auto& [page, val] : values->items()) {
            if (!checkPage(page)) continue;
            if (!val.is_string()) {
              Error(where, "text and icon gear values must be texts");
              continue;
            }
            const std::string s = val.get<std::string>();
            // Icon values are stored as full addresses; one that does not resolve is stored as an
            // empty text.
            v->SetValue(page, text ? s : ResolveURL(_pkg, s));
          }
        }
        gear = std::move(v);
        break;
      }
    }
    // The pointer is taken first because AddGear receives the ownership. Applying at once puts the
    // object in the state of the controller's current page without waiting for a page change.
    GearBase* raw = gear.get();
    obj.AddGear(std::move(gear));
    raw->Apply();
  }
}

// -- Relations and groups ---------------------------------------------------------------------

void PackageBuilder::LinkChildren(GComponent& com, const json& children, const Where& where) {
  Reader r0{[&](const std::string& m) { Error(where, m); }};
  // Children that failed to build are missing from `com`, so walk definitions by name.
  size_t index = 0;
  for (const auto& def : children) {
    // Counted before any skip, so "#2" here names the same child as in BuildComponent.
    const size_t myIndex = index++;
    if (!def.is_object()) continue;
    std::string name = r0.Str(def, "name", "");
    const Where w{where.item,
                  PathJoin(where.path, name.empty() ? "#" + std::to_string(myIndex) : name)};
    Reader r{[&](const std::string& m) { Error(w, m); }};
    GObject* obj = nullptr;
    // Match by name; unnamed children cannot carry relations or gears.
    if (!name.empty()) obj = com.GetChild(name);
    if (!obj) {
      // A named child that is missing failed to build and was dealt with there, so this stays
      // quiet. An unnamed one cannot be looked up, so asking for links is reported.
      if (Find(def, "relations") || Find(def, "gears") || Find(def, "group")) {
        if (name.empty()) Error(w, "relations, gears and groups need a named child");
      }
      continue;
    }
    if (auto group = r.Str(def, "group")) {
      GObject* g = com.GetChild(*group);
      if (g && g->As<GGroup>()) {
        obj->SetGroup(g->As<GGroup>());
      } else {
        Error(w, "no group '" + *group + "'");
      }
    }
    if (const json* rel = Find(def, "relations")) {
      if (!rel->is_array()) {
        Error(w, "'relations' must be a list");
      } else {
        for (const auto& rd : *rel) {
          const int type = r.Enum(rd, "type", kRelationNames);
          if (type < 0) {
            if (!Find(rd, "type")) Error(w, "a relation has no 'type'");
            continue;
          }
          const std::string target = r.Str(rd, "target", "");
          // An empty target or "parent" means the component being built, so a sibling named
          // "parent" cannot be a target. An object cannot relate to itself.
          GObject* t = (target.empty() || target == "parent") ? &com : com.GetChild(target);
          if (!t || t == obj) {
            Error(w, "relation target '" + target + "' is not the parent or a sibling");
            continue;
          }
          obj->AddRelation(t, static_cast<RelationType>(type));
        }
      }
    }
    // Left for last, because BuildGears applies each gear at once and may move or resize the
    // object; its relations are added while it still has its built geometry.
    if (const json* gears = Find(def, "gears")) BuildGears(*obj, com, *gears, w);
  }
}

// -- Transitions ------------------------------------------------------------------------------

void PackageBuilder::BuildTransitions(GComponent& com, const json& list, const Where& where) {
  if (!list.is_array()) {
    Error(where, "'transitions' must be a list");
    return;
  }
  Reader r{[&](const std::string& m) { Error(where, m); }};
  for (const auto& td : list) {
    auto name = r.Str(td, "name");
    if (!name || name->empty()) {
      Error(where, "a transition has no name");
      continue;
    }
    const Where tw{where.item, PathJoin(where.path, "transition:" + *name)};
    Reader rt{[&](const std::string& m) { Error(tw, m); }};
    auto t = std::make_unique<Transition>(&com, *name);
    const json* items = Find(td, "items");
    if (items && !items->is_array()) {
      Error(tw, "'items' must be a list");
      items = nullptr;
    }
    if (items) {
      for (const auto& id : *items) {
        const int prop = rt.Enum(id, "prop", kPropNames);
        if (prop < 0) {
          if (!Find(id, "prop")) Error(tw, "a step has no 'prop'");
          continue;
        }
        TransitionItem item;
        item.prop = static_cast<TransitionProp>(prop);
        item.time = std::max(0.0f, rt.Num(id, "time", 0));
        item.duration = std::max(0.0f, rt.Num(id, "duration", 0));
        item.target = rt.Str(id, "target", "");
        // An empty target is accepted without a lookup, and a step with an unknown target is
        // dropped while the rest of the transition stays.
        if (!item.target.empty() && !com.GetChild(item.target)) {
          Error(tw, "step target '" + item.target + "' is not a child");
          continue;
        }
        if (auto e = rt.Str(id, "ease")) {
          // An unknown ease is reported but the step stays, with the ease TransitionItem starts
          // with.
          if (auto ease = tween::ParseEaseAnySpelling(*e)) {
            item.ease = *ease;
          } else {
            Error(tw, "unknown ease '" + *e + "'");
          }
        }
        // Values: numbers, [a, b] pairs, booleans (visible, animation), colours, texts.
        auto readValue = [&](const char* key, std::array<float, 4>& out) {
          // Four floats carry the value in a form that depends on the property: a number or 0/1 in
          // the first, a pair in the first two, a colour as r, g, b, a. A missing key returns
          // early and leaves `out` as TransitionItem initialised it.
          const json* v = Find(id, key);
          if (!v) return;
          switch (item.prop) {
            case TransitionProp::Alpha:
            case TransitionProp::Rotation:
              if (v->is_number()) {
                out[0] = ClampNum(v->get<double>());
              } else {
                Error(tw, std::string("'") + key + "' must be a number");
              }
              break;
            case TransitionProp::Visible:
            case TransitionProp::Animation:
              if (v->is_boolean()) {
                out[0] = v->get<bool>() ? 1.0f : 0.0f;
              } else {
                Error(tw, std::string("'") + key + "' must be true or false");
              }
              break;
            case TransitionProp::Color:
              if (auto c = rt.ColorValue(*v, key)) {
                out = {float(c->r), float(c->g), float(c->b), float(c->a)};
              }
              break;
            case TransitionProp::Text:
            case TransitionProp::Icon:
              if (v->is_string()) {
                // Texts do not fit the floats, so they go to item.text, which 'from' and 'to'
                // share. As 'to' is read second, it wins when both are given; out[0] becomes 1
                // where a text was read.
                item.text = item.prop == TransitionProp::Icon
                                ? ResolveURL(_pkg, v->get<std::string>())
                                : v->get<std::string>();
                out[0] = 1;
              } else {
                Error(tw, std::string("'") + key + "' must be a text");
              }
              break;
            default:
              if (auto p = rt.PairValue(*v, key)) out[0] = p->x, out[1] = p->y;
              break;
          }
        };
        readValue("from", item.from);
        readValue("to", item.to);
        t->AddItem(std::move(item));
      }
    }
    t->SetAutoPlay(rt.Bool(td, "autoPlay", false), rt.Int(td, "times", 1, -1, 1 << 20),
                   rt.Num(td, "delay", 0));
    // Tested after the steps are read, so mistakes in a repeated definition are reported as well.
    // The first transition of a name is kept and this one is discarded.
    if (com.GetTransition(*name)) {
      Error(tw, "transition defined twice");
      continue;
    }
    com.AddTransition(std::move(t));
  }
}

}  // namespace hd
