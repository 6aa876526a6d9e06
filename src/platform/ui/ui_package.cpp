// SPDX-License-Identifier: MIT
#include "platform/ui/ui_package.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/json_depth.h"
#include "platform/log.h"
#include "platform/ui/package_builder.h"

namespace hd {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

struct Registry {
  /// Empty: the game's assets folder (Assets::Root).
  std::string assetsDir;
  // Held by pointer, so the UIPackage addresses handed out stay valid while the vector grows.
  std::vector<std::unique_ptr<UIPackage>> packages;
  std::map<std::string, ObjectCreator, std::less<>> extensions;
};

Registry& Reg() {
  // Created on first use, so it is ready even when another static's constructor asks for it.
  static Registry r;
  return r;
}

/// Package names become file names: keep them to letters, digits, '_' and '-'.
bool IsSafePackageName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

/// Width and height from a PNG's header, or nullopt when the file is not a PNG.
std::optional<std::pair<float, float>> ReadPngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[24];
  // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type, which puts the
  // width at byte 16 and the height at byte 20. Shorter files fail here.
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
  static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(kSig, kSig + 8, h)) return std::nullopt;
  // PNG numbers are big-endian. Building them by shifts gives the same result on any host: 00 00
  // 01 00 is 256.
  auto be32 = [&](int o) {
    return static_cast<uint32_t>(h[o]) << 24 | static_cast<uint32_t>(h[o + 1]) << 16 |
           static_cast<uint32_t>(h[o + 2]) << 8 | static_cast<uint32_t>(h[o + 3]);
  };
  const uint32_t w = be32(16), hh = be32(20);
  // Sizes of zero or above 16384 on either side are refused like an unreadable file.
  if (w == 0 || hh == 0 || w > 16384 || hh > 16384) return std::nullopt;
  return std::pair{static_cast<float>(w), static_cast<float>(hh)};
}

// A missing, non-numeric or non-finite value gives `def`; other numbers are forced into 0..100000,
// so -5 becomes 0. Nothing is logged in either case.
float Clamped(const json& j, const char* key, float def) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return def;
  const double v = it->get<double>();
  if (!std::isfinite(v)) return def;
  return static_cast<float>(std::clamp(v, 0.0, 1e5));
}

}  // namespace

std::string PackageItem::url() const {
  return owner ? UIPackage::GetItemURL(owner->name(), name) : std::string();
}

UIPackage::~UIPackage() = default;

// -- Registry ---------------------------------------------------------------------------------

void UIPackage::SetAssetsDir(std::string dir) {
  Reg().assetsDir = std::move(dir);
}
std::string UIPackage::assetsDir() {
  // The fallback is evaluated on every call and not stored, so it follows a later change of the
  // assets root.
  return Reg().assetsDir.empty() ? Assets::Root().string() : Reg().assetsDir;
}

UIPackage* UIPackage::GetByName(std::string_view name) {
  for (auto& p : Reg().packages) {
    if (p->_name == name) return p.get();
  }
  return nullptr;
}

UIPackage* UIPackage::GetById(std::string_view id) {
  // Packages without an id store an empty one, so an empty search must not match them. GetItemById
  // has the same guard for items.
  if (id.empty()) return nullptr;
  for (auto& p : Reg().packages) {
    if (p->_id == id) return p.get();
  }
  return nullptr;
}

UIPackage* UIPackage::AddPackage(std::string_view name) {
  // A loaded package is returned without reading its file again, so changes on disk show only
  // after RemovePackage.
  if (UIPackage* p = GetByName(name)) return p;
  // Checked before the name becomes part of a path, so separators and dots never get there.
  if (!IsSafePackageName(name)) {
    log::Error("UI package name '" + std::string(name) +
               "' is not valid (letters, digits, '_' and '-' only)");
    return nullptr;
  }
  const fs::path file = fs::path(assetsDir()) / "ui" / (std::string(name) + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::Error("UI package '" + file.string() + "': cannot be read");
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The expected name is passed along so that the package ends up under the name it was asked for;
  // the file's folder becomes the base for its pictures.
  auto pkg = Parse(ss.str(), file.string(), file.parent_path().string(), name);
  return pkg ? Register(std::move(pkg)) : nullptr;
}

UIPackage* UIPackage::AddPackageFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Error("UI package '" + path + "': cannot be read");
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  const fs::path p(path);
  // No name is expected here, so the document itself must contain a valid 'package'; the file's
  // own name plays no part.
  auto pkg = Parse(ss.str(), path, p.parent_path().string(), {});
  return pkg ? Register(std::move(pkg)) : nullptr;
}

UIPackage* UIPackage::AddPackageFromText(std::string_view text, std::string_view sourceName,
                                         const std::string& baseDir) {
  // With an empty baseDir, image items that use 'file' are reported, as there is no folder to find
  // them in; 'shapes' still work.
  auto pkg = Parse(text, sourceName, baseDir, {});
  return pkg ? Register(std::move(pkg)) : nullptr;
}

UIPackage* UIPackage::Register(std::unique_ptr<UIPackage> pkg) {
  // The newly parsed package is destroyed here and the caller gets the one loaded earlier, which
  // may have different content.
  if (UIPackage* existing = GetByName(pkg->_name)) {
    log::Error("UI package '" + pkg->_file + "': a package named '" + pkg->_name +
               "' is already loaded; keeping that one");
    return existing;
  }
  // Only the id is dropped. The package stays reachable by name, while addresses by id keep
  // leading to the package that had it first.
  if (!pkg->_id.empty() && GetById(pkg->_id)) {
    log::Error("UI package '" + pkg->_file + "': id '" + pkg->_id + "' is taken; ignoring it");
    pkg->_id.clear();
  }
  UIPackage* raw = pkg.get();
  // Registered before the check below, so that looking up this package's own name while an item is
  // built finds it instead of loading the file a second time.
  Reg().packages.push_back(std::move(pkg));
  // Check every item now, so the problems show up once, at load, with their paths.
  for (const auto& item : raw->_items) {
    PackageBuilder checker(*raw, true);
    // The built object serves only as a test and is disposed at once.
    if (GObjectPtr obj = checker.Build(*item, {})) obj->Dispose();
  }
  return raw;
}

void UIPackage::RemovePackage(std::string_view name) {
  // Destroys the package, so UIPackage pointers obtained earlier, including the `owner` of its
  // items, must not be used afterwards. An unknown name does nothing.
  std::erase_if(Reg().packages, [&](const auto& p) { return p->_name == name; });
}

void UIPackage::RemoveAllPackages() {
  Reg().packages.clear();
}

std::vector<UIPackage*> UIPackage::GetPackages() {
  std::vector<UIPackage*> out;
  for (auto& p : Reg().packages)
    out.push_back(p.get());
  return out;
}

std::vector<std::string> UIPackage::ListPackageFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  const fs::path dir = fs::path(assetsDir()) / "ui";
  // The error_code overloads report problems without throwing: a missing folder gives an empty
  // list, and an error on the way ends the listing with the names found so far.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    // Leaves out files that AddPackage would refuse because of their name. Nothing is opened or
    // parsed here.
    if (p.extension() == ".json" && IsSafePackageName(p.stem().string())) {
      names.push_back(p.stem().string());
    }
  }
  // Directory order is unspecified, so sorting keeps the result stable between runs.
  std::sort(names.begin(), names.end());
  return names;
}

// -- Parsing ----------------------------------------------------------------------------------

std::unique_ptr<UIPackage> UIPackage::Parse(std::string_view text, std::string_view sourceName,
                                            const std::string& baseDir,
                                            std::string_view expectName) {
  const std::string file(sourceName);
  // Comes before json::parse, so text with a depth problem is never handed to the parser.
  if (auto deep = JsonDepthProblem(text)) {
    log::Error("UI package '" + file + "': " + *deep);
    return nullptr;
  }
  // The last argument turns exceptions off; a failure comes back as a discarded value.
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    // Parse again with exceptions only to get the position for the message.
    std::string detail = "not valid JSON";
    try {
      const json again = json::parse(text.begin(), text.end());
      (void)again;
    } catch (const json::exception& e) {
      // parse_error, or out_of_range for numbers too big for a double.
      detail = e.what();
    }
    log::Error("UI package '" + file + "': " + detail);
    return nullptr;
  }
  if (!doc.is_object()) {
    log::Error("UI package '" + file + "': the top level must be an object");
    return nullptr;
  }
  auto pkg = std::unique_ptr<UIPackage>(new UIPackage());
  pkg->_file = file;
  pkg->_baseDir = baseDir;
  // From here on problems are both logged and kept in the package's error list, and parsing goes
  // on. The failures that return null have no package to keep them in, so they are only logged.
  auto err = [&](const std::string& m) {
    std::string line = "UI package '" + file + "': " + m;
    log::Error(line);
    pkg->_errors.push_back(std::move(line));
  };

  auto nameIt = doc.find("package");
  // Through AddPackage a missing or invalid 'package' falls back to the file's name without a
  // message; for the other ways of loading it is fatal.
  if (nameIt != doc.end() && nameIt->is_string() && IsSafePackageName(nameIt->get<std::string>())) {
    pkg->_name = nameIt->get<std::string>();
  } else if (!expectName.empty()) {
    pkg->_name = expectName;
  } else {
    log::Error("UI package '" + file +
               "': 'package' must name the package (letters, digits, "
               "'_' and '-')");
    return nullptr;
  }
  // The file's name wins because AddPackage and FindItemByURL search by it; under another name the
  // package would not be found and its file would be read again.
  if (!expectName.empty() && pkg->_name != expectName) {
    err("'package' says '" + pkg->_name + "' but the file is '" + std::string(expectName) +
        "'; using the file's name");
    pkg->_name = expectName;
  }
  if (auto id = doc.find("id"); id != doc.end()) {
    // The length is fixed because ParseURL cuts an address by id after exactly 8 characters.
    if (id->is_string() && id->get<std::string>().size() == 8) {
      pkg->_id = id->get<std::string>();
    } else {
      err("'id' must be a text of 8 characters");
    }
  }

  auto items = doc.find("items");
  if (items == doc.end() || !items->is_array()) {
    err("'items' must be a list");
    // Still returns the package, so it gets registered without items and its errors can be
    // inspected.
    return pkg;
  }
  size_t index = 0;
  for (const auto& def : *items) {
    // The position, counted from 0 and including skipped entries, identifies an item until its
    // name is known.
    const std::string label = "#" + std::to_string(index++);
    if (!def.is_object()) {
      err("item " + label + ": must be an object");
      continue;
    }
    auto item = std::make_unique<PackageItem>();
    // A plain back pointer. It stays valid when the unique_ptr is moved into the registry, because
    // the package itself does not move.
    item->owner = pkg.get();
    auto n = def.find("name");
    if (n == def.end() || !n->is_string() || n->get<std::string>().empty()) {
      err("item " + label + ": has no name");
      continue;
    }
    item->name = n->get<std::string>();
    const std::string where = "item '" + item->name + "': ";
    // ParseURL splits at '/' and rejects a second one, so such an item could never be addressed.
    if (item->name.find('/') != std::string::npos) {
      err(where + "names may not contain '/'");
      continue;
    }
    // Looks only at items accepted so far. If the first one of that name was skipped for an error,
    // the second is taken.
    if (pkg->GetItem(item->name)) {
      err(where + "defined twice; keeping the first");
      continue;
    }
    if (auto id = def.find("id"); id != def.end()) {
      if (id->is_string()) {
        item->id = id->get<std::string>();
      } else {
        err(where + "'id' must be a text");
      }
    }
    // The default also applies after the error for a 'type' that is not a text: the item then goes
    // on as a component.
    std::string type = "component";
    if (auto t = def.find("type"); t != def.end()) {
      if (t->is_string()) {
        type = t->get<std::string>();
      } else {
        err(where + "'type' must be a text");
      }
    }
    // Zero stands for "not given": an image fills it from its PNG below.
    item->width = Clamped(def, "width", 0);
    item->height = Clamped(def, "height", 0);
    static const std::pair<const char*, ObjectKind> kComponentTypes[] = {
        {"component", ObjectKind::Component}, {"button", ObjectKind::Button},
        {"label", ObjectKind::Label},         {"progressbar", ObjectKind::ProgressBar},
        {"slider", ObjectKind::Slider},       {"combobox", ObjectKind::ComboBox},
    };
    bool known = false;
    for (const auto& [name, kind] : kComponentTypes) {
      if (type == name) {
        item->type = PackageItemType::Component;
        item->objectKind = kind;
        // A copy of the definition, because `doc` is destroyed when Parse returns while objects
        // are built from the item later.
        item->def = std::make_shared<const json>(def);
        known = true;
      }
    }
    if (type == "image") {
      known = true;
      item->type = PackageItemType::Image;
      auto data = std::make_shared<ImageData>();
      data->url = GetItemURL(pkg->_name, item->name);
      if (auto f = def.find("file"); f != def.end()) {
        const std::string rel = f->is_string() ? f->get<std::string>() : std::string();
        const fs::path relPath(rel);
        // Refuses absolute paths and any ".." part, even one that would stay inside, such as
        // "a/../b.png".
        const bool escapes =
            relPath.is_absolute() || std::any_of(relPath.begin(), relPath.end(),
                                                 [](const fs::path& part) { return part == ".."; });
        if (rel.empty() || escapes) {
          err(where + "'file' must be a relative path inside the package folder");
        } else if (baseDir.empty()) {
          err(where + "picture files need a package folder");
        } else {
          data->file = (fs::path(baseDir) / relPath).lexically_normal().string();
          auto size = ReadPngSize(data->file);
          if (!size) {
            err(where + "'" + rel + "' is not a readable PNG file");
            // Cleared so that the check for 'file' or 'shapes' below treats the item as having no
            // file.
            data->file.clear();
          } else {
            // Each side is filled on its own without keeping the proportions: a given width of 50
            // with a 100 x 200 PNG results in 50 x 200.
            if (item->width <= 0) item->width = size->first;
            if (item->height <= 0) item->height = size->second;
          }
        }
      }
      if (auto shapes = def.find("shapes"); shapes != def.end()) {
        if (!shapes->is_array()) {
          err(where + "'shapes' must be a list");
        } else {
          for (const auto& sd : *shapes) {
            if (!sd.is_object()) {
              err(where + "a shape must be an object");
              continue;
            }
            ShapeDef shape;
            auto sk = sd.find("shape");
            // A missing or non-text 'shape' means "rect"; an unknown name drops the shape.
            const std::string shapeName =
                sk != sd.end() && sk->is_string() ? sk->get<std::string>() : "rect";
            if (shapeName == "rect") {
              shape.shape = GraphShape::Rect;
            } else if (shapeName == "roundRect") {
              shape.shape = GraphShape::RoundRect;
            } else if (shapeName == "ellipse") {
              shape.shape = GraphShape::Ellipse;
            } else if (shapeName == "polygon") {
              shape.shape = GraphShape::Polygon;
            } else {
              err(where + "unknown shape '" + shapeName + "'");
              continue;
            }
            if (auto rect = sd.find("rect"); rect != sd.end()) {
              if (rect->is_array() && rect->size() == 4 &&
                  std::all_of(rect->begin(), rect->end(),
                              [](const json& v) { return v.is_number(); })) {
                for (size_t i = 0; i < 4; ++i) {
                  shape.rect[i] =
                      static_cast<float>(std::clamp((*rect)[i].get<double>(), -1e5, 1e5));
                }
              } else {
                // The shape is kept with the rectangle it was constructed with; the item's size is
                // used only when 'rect' is absent.
                err(where + "a shape's 'rect' must be [x, y, width, height]");
              }
            } else {
              // Covers the whole item. This relies on the 'file' block running first, as that may
              // have just set the size from the PNG.
              shape.rect[2] = item->width;
              shape.rect[3] = item->height;
            }
            // A missing key quietly gives the default. A value that is not a text or does not
            // parse gives it too, but with an error.
            auto color = [&](const char* key, Color def) {
              auto c = sd.find(key);
              if (c == sd.end()) return def;
              if (c->is_string()) {
                if (auto parsed = ParseColor(c->get_ref<const std::string&>())) return *parsed;
              }
              err(where + "shape '" + key + "' must be a colour");
              return def;
            };
            shape.fill = color("fill", Color::White());
            shape.line = color("line", Color::Black(0));
            shape.lineSize = Clamped(sd, "lineSize", 0);
            shape.radius = Clamped(sd, "radius", 0);
            if (auto pts = sd.find("points"); pts != sd.end() && pts->is_array()) {
              for (const auto& p : *pts) {
                if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number()) {
                  shape.points.push_back(
                      {static_cast<float>(std::clamp(p[0].get<double>(), -1e5, 1e5)),
                       static_cast<float>(std::clamp(p[1].get<double>(), -1e5, 1e5))});
                } else {
                  // Only the bad point is left out; the polygon keeps the others.
                  err(where + "polygon points must be [x, y]");
                }
              }
            }
            data->shapes.push_back(std::move(shape));
          }
        }
      }
      if (data->file.empty() && data->shapes.empty()) {
        // The item is still added, so GetItem finds it and a movie clip may name it as a frame.
        err(where + "a picture needs 'file' or 'shapes'");
      }
      data->width = item->width;
      data->height = item->height;
      item->image = std::move(data);
    }
    if (type == "movieclip") {
      known = true;
      item->type = PackageItemType::MovieClip;
      // The lower limit keeps the frame time above zero: an interval of 0 becomes 0.01, a missing
      // one 0.1.
      item->interval = std::max(0.01f, Clamped(def, "interval", 0.1f));
      if (auto frames = def.find("frames"); frames != def.end() && frames->is_array()) {
        for (const auto& f : *frames) {
          const std::string url = f.is_string()
                                      ? PackageBuilder::ResolveURL(*pkg, f.get<std::string>())
                                      : std::string();
          if (url.empty()) {
            // The bad frame is left out and the clip keeps the rest, so later frames move up one
            // place.
            err(where + "a frame must be a picture address");
          } else {
            item->frames.push_back(url);
          }
        }
      } else {
        err(where + "'frames' must be a list of picture addresses");
      }
    }
    if (!known) {
      err(where + "unknown item type '" + type + "'");
      continue;
    }
    pkg->_items.push_back(std::move(item));
  }
  // Frames of movie clips in this package must be pictures of it or of another package.
  for (const auto& item : pkg->_items) {
    // A second pass is needed because a clip may be listed before its pictures. Addresses by id or
    // into another package are not checked here, and a frame that fails is reported but stays in
    // the list.
    for (const auto& f : item->frames) {
      auto parsed = ParseURL(f);
      if (parsed && !parsed->byId && parsed->package == pkg->_name) {
        const PackageItem* frame = pkg->GetItem(parsed->item);
        if (!frame || frame->type != PackageItemType::Image) {
          err("item '" + item->name + "': frame '" + f + "' is not a picture of this package");
        }
      }
    }
  }
  return pkg;
}

const PackageItem* UIPackage::GetItem(std::string_view name) const {
  for (const auto& i : _items) {
    if (i->name == name) return i.get();
  }
  return nullptr;
}

const PackageItem* UIPackage::GetItemById(std::string_view id) const {
  if (id.empty()) return nullptr;
  for (const auto& i : _items) {
    if (i->id == id) return i.get();
  }
  return nullptr;
}

// -- Addresses --------------------------------------------------------------------------------

std::optional<UIPackage::ParsedURL> UIPackage::ParseURL(std::string_view url) {
  constexpr std::string_view kPrefix = "ui://";
  if (url.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  const std::string_view rest = url.substr(kPrefix.size());
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) {
    // "ui://" + 8-character package id + item id.
    if (rest.size() <= 8) return std::nullopt;
    return ParsedURL{std::string(rest.substr(0, 8)), std::string(rest.substr(8)), true};
  }
  const std::string_view pkg = rest.substr(0, slash), item = rest.substr(slash + 1);
  if (pkg.empty() || item.empty() || item.find('/') != std::string_view::npos) return std::nullopt;
  return ParsedURL{std::string(pkg), std::string(item), false};
}

std::string UIPackage::GetItemURL(std::string_view package, std::string_view item) {
  std::string url = "ui://";
  url.append(package);
  url.push_back('/');
  url.append(item);
  return url;
}

const PackageItem* UIPackage::FindItemByURL(std::string_view url) {
  auto parsed = ParseURL(url);
  if (!parsed) return nullptr;
  if (parsed->byId) {
    // Only loaded packages can be found by id, since file names are built from package names.
    UIPackage* pkg = GetById(parsed->package);
    return pkg ? pkg->GetItemById(parsed->item) : nullptr;
  }
  UIPackage* pkg = GetByName(parsed->package);
  if (!pkg && IsSafePackageName(parsed->package)) {
    // Load on first use; a missing file logs its own error.
    const fs::path file = fs::path(assetsDir()) / "ui" / (parsed->package + ".json");
    std::error_code ec;
    // Testing for the file first keeps a lookup of an absent package quiet; GetItemByURL adds the
    // message for callers that want one.
    if (fs::exists(file, ec)) pkg = AddPackage(parsed->package);
  }
  return pkg ? pkg->GetItem(parsed->item) : nullptr;
}

const PackageItem* UIPackage::GetItemByURL(std::string_view url) {
  auto parsed = ParseURL(url);
  if (!parsed) {
    log::Error("UI address '" + std::string(url) + "' is not of the form ui://Package/Item");
    return nullptr;
  }
  // This may load the package, so the question of whether it is loaded has to be asked afterwards
  // to choose the right message.
  const PackageItem* item = FindItemByURL(url);
  if (item) return item;
  const bool pkgLoaded =
      parsed->byId ? GetById(parsed->package) != nullptr : GetByName(parsed->package) != nullptr;
  if (!pkgLoaded) {
    log::Error("UI address '" + std::string(url) + "': package '" + parsed->package +
               "' is not loaded and cannot be found");
  } else {
    log::Error("UI address '" + std::string(url) + "': package '" + parsed->package +
               "' has no item '" + parsed->item + "'");
  }
  return nullptr;
}

// -- Creating objects -------------------------------------------------------------------------

GObjectPtr UIPackage::CreateObject(std::string_view package, std::string_view item,
                                   const ObjectCreator& userClass) {
  return CreateObjectFromURL(GetItemURL(package, item), userClass);
}

GObjectPtr UIPackage::CreateObjectFromURL(std::string_view url, const ObjectCreator& userClass) {
  const PackageItem* item = GetItemByURL(url);
  // A failed lookup has already been logged, so callers only need to handle null.
  return item ? CreateObjectFromItem(*item, userClass) : nullptr;
}

GObjectPtr UIPackage::CreateObjectFromItem(const PackageItem& item,
                                           const ObjectCreator& userClass) {
  // A class passed by the caller wins over a registered extension. With neither, the empty
  // `userClass` goes on to the builder.
  const ObjectCreator* creator = &userClass;
  if (!userClass) {
    auto& ext = Reg().extensions;
    auto it = ext.find(item.url());
    if (it != ext.end()) creator = &it->second;
  }
  PackageBuilder builder(*item.owner, false);
  return builder.Build(item, *creator);
}

void UIPackage::SetPackageItemExtension(std::string_view url, ObjectCreator creator) {
  // The address is stored as given, without parsing or checking that the item exists, so
  // extensions can be set before their package is loaded. A second call for the same address
  // replaces the first.
  Reg().extensions[std::string(url)] = std::move(creator);
}

void UIPackage::ClearPackageItemExtensions() {
  Reg().extensions.clear();
}

}  // namespace hd
