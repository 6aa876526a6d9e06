// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/ui/g_component.h"
#include "platform/ui/ui_package.h"

namespace hd {

/// Builds objects from package definitions. Used by UIPackage only.
///
/// While a package loads, every item is built once in checking mode: that pass reports each
/// problem (with the file, item and child path) and the built object is thrown away. Later
/// creations of the same item are quiet about those problems and only report what could not be
/// checked at load time (addresses into other packages).
class PackageBuilder {
 public:
  /// Deepest nesting of components (children, loaders, list items) before giving up; it also
  /// stops packages whose items contain themselves.
  static constexpr int kMaxDepth = 24;
  /// Most items a package may create in a list by itself.
  static constexpr int kMaxListItems = 500;

  PackageBuilder(const UIPackage& pkg, bool checking) : _pkg(pkg), _checking(checking) {}

  GObjectPtr Build(const PackageItem& item, const ObjectCreator& userClass);

  /// Resolves an address written in a package: "ui://..." stays, a bare item name means an
  /// item of this package. Empty when it is malformed.
  static std::string ResolveURL(const UIPackage& pkg, std::string_view text);

 private:
  struct Where {
    std::string_view item;
    std::string path;
  };

  void Error(const Where& where, std::string_view message, bool always = false);
  void BuildComponent(GComponent& com, const nlohmann::json& def, const Where& where);
  GObjectPtr BuildChild(const nlohmann::json& def, const Where& where);
  GObjectPtr NewObject(std::string_view kind, const nlohmann::json& def, const Where& where);
  void ApplyCommon(GObject& obj, const nlohmann::json& def, const Where& where);
  void ApplyKindProps(GObject& obj, const nlohmann::json& def, const Where& where);
  void ApplyComponentOverrides(GComponent& com, const nlohmann::json& def, const Where& where);
  void ApplyExtensionSection(GComponent& com, const nlohmann::json& def, const Where& where);
  void BuildControllers(GComponent& com, const nlohmann::json& list, const Where& where);
  void BuildTransitions(GComponent& com, const nlohmann::json& list, const Where& where);
  void LinkChildren(GComponent& com, const nlohmann::json& children, const Where& where);
  void BuildGears(GObject& obj, GComponent& parent, const nlohmann::json& list, const Where& where);

  const UIPackage& _pkg;
  bool _checking;
  static inline int s_depth = 0;
};

}  // namespace hd
