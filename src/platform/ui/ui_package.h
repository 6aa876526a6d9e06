// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/g_object.h"
#include "platform/ui/image_data.h"

namespace hd {

class UIPackage;

enum class PackageItemType : uint8_t { Component, Image, MovieClip };

/// One item of a package: a component definition, a picture or a movie clip.
struct PackageItem {
  UIPackage* owner = nullptr;
  std::string name;
  /// Short id for "ui://" + package id + item id addresses; may be empty.
  std::string id;
  PackageItemType type = PackageItemType::Component;
  /// The class of a component item (Component, Button, Label, ProgressBar, Slider, ComboBox).
  ObjectKind objectKind = ObjectKind::Component;
  float width = 0, height = 0;
  /// Image items.
  ImageDataPtr image;
  /// Movie clip items: frame picture addresses and seconds per frame.
  std::vector<std::string> frames;
  float interval = 0.1f;
  /// Component items: the definition from the package file.
  std::shared_ptr<const nlohmann::json> def;

  /// "ui://" + package + "/" + name.
  std::string url() const;
};

/// Makes the object a package item is built into (a custom class for an item).
using ObjectCreator = std::function<GObjectPtr()>;

/// UI packages: files `ui/<Package>.json` under the assets folder, in the format described in
/// docs/ui-packages.md. Loaded packages are kept in a registry by name and id; items are created
/// by address ("ui://Package/Item" or "ui://" + package id + item id).
///
/// Bad input never throws or crashes: an unreadable or invalid file, an unknown object kind, a
/// missing item or child or a bad address is logged as an error naming the file, the item and
/// the path of the child, and the rest goes on (the object is left out, a loader stays blank,
/// creating a missing item returns null). Main thread only.
class UIPackage {
 public:
  UIPackage(const UIPackage&) = delete;
  UIPackage& operator=(const UIPackage&) = delete;
  ~UIPackage();

  // -- Registry -------------------------------------------------------------------------------
  /// The folder holding `ui/`. Packages are loaded by name from `<dir>/ui/<name>.json`. Empty
  /// (the default) means the game's assets folder, `Assets::Root()`.
  static void SetAssetsDir(std::string dir);
  static std::string assetsDir();
  /// Loads the package by name unless it is loaded; null (and an error) when it cannot be.
  static UIPackage* AddPackage(std::string_view name);
  static UIPackage* AddPackageFromFile(const std::string& path);
  /// Loads from text; `sourceName` names it in errors, `baseDir` resolves picture files (empty:
  /// pictures from files are refused).
  static UIPackage* AddPackageFromText(std::string_view text, std::string_view sourceName,
                                       const std::string& baseDir = {});
  static UIPackage* GetByName(std::string_view name);
  static UIPackage* GetById(std::string_view id);
  static void RemovePackage(std::string_view name);
  static void RemoveAllPackages();
  static std::vector<UIPackage*> GetPackages();
  /// Names of the package files in `<assets>/ui`, sorted.
  static std::vector<std::string> ListPackageFiles();

  // -- Addresses ------------------------------------------------------------------------------
  struct ParsedURL {
    std::string package;
    std::string item;
    /// "ui://" + 8-character package id + item id.
    bool byId = false;
  };
  /// Splits an address; nullopt when it is not a well-formed "ui://" address.
  static std::optional<ParsedURL> ParseURL(std::string_view url);
  static std::string GetItemURL(std::string_view package, std::string_view item);
  /// The item an address names, loading its package by name when needed. Null (and an error)
  /// when the address is bad or names nothing.
  static const PackageItem* GetItemByURL(std::string_view url);
  /// Like GetItemByURL but silent: for "does this exist" checks.
  static const PackageItem* FindItemByURL(std::string_view url);

  // -- Creating objects -----------------------------------------------------------------------
  static GObjectPtr CreateObject(std::string_view package, std::string_view item,
                                 const ObjectCreator& userClass = {});
  static GObjectPtr CreateObjectFromURL(std::string_view url, const ObjectCreator& userClass = {});
  static GObjectPtr CreateObjectFromItem(const PackageItem& item,
                                         const ObjectCreator& userClass = {});
  /// Every creation of the item at `url` uses `creator` (a custom component class).
  static void SetPackageItemExtension(std::string_view url, ObjectCreator creator);
  static void ClearPackageItemExtensions();

  // -- One package ----------------------------------------------------------------------------
  const std::string& name() const { return _name; }
  const std::string& id() const { return _id; }
  /// The file it was loaded from (or the source name).
  const std::string& file() const { return _file; }
  const std::vector<std::unique_ptr<PackageItem>>& items() const { return _items; }
  const PackageItem* GetItem(std::string_view name) const;
  const PackageItem* GetItemById(std::string_view id) const;
  /// Problems found while loading, as logged.
  const std::vector<std::string>& errors() const { return _errors; }

 private:
  UIPackage() = default;
  friend class PackageBuilder;
  static std::unique_ptr<UIPackage> Parse(std::string_view text, std::string_view sourceName,
                                          const std::string& baseDir, std::string_view expectName);
  static UIPackage* Register(std::unique_ptr<UIPackage> pkg);

  std::string _name;
  std::string _id;
  std::string _file;
  std::string _baseDir;
  std::vector<std::unique_ptr<PackageItem>> _items;
  std::vector<std::string> _errors;
};

}  // namespace hd
