// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/tw.h"
#include "platform/ui/g_object.h"

namespace hd {

class GComponent;
class GButton;
class GLabel;
class GProgressBar;
class GSlider;
class GComboBox;
class GTextField;
class GRichTextField;
class GTextInput;
class GLoader;
class GList;
class GGraph;
class GGroup;
class GMovieClip;
class GImage;

/// Cached lookup of UI children by name: `names["frame"]["closeButton"]` or
/// `names["frame.closeButton"]`. Each node holds an owner object (weakly: a node of an object
/// that went away has no owner) and creates child nodes on first use, also for missing children
/// (those have no owner). Main thread only.
class SNameTree {
 public:
  SNameTree() = default;
  explicit SNameTree(GObject* owner) { SetOwner(owner); }
  SNameTree(const SNameTree&) = delete;
  SNameTree& operator=(const SNameTree&) = delete;

  /// The node of the child `name` (a dotted path walks several levels). When this node's owner
  /// is not a container it logs "GTreeNode: not a component:" and the owner's name, and returns
  /// an empty node.
  SNameTree& operator[](std::string_view name);

  GObject* owner() const;
  /// Sets the owner and forgets every cached child node.
  void SetOwner(GObject* owner);
  bool exists() const { return owner() != nullptr; }

  // The owner as a given kind of object, or null.
  GObject* asObject() const { return owner(); }
  GComponent* asCom() const;
  GButton* asButton() const;
  GLabel* asLabel() const;
  GProgressBar* asProgress() const;
  GSlider* asSlider() const;
  GComboBox* asComboBox() const;
  GTextField* asTextField() const;
  GRichTextField* asRichTextField() const;
  GTextInput* asTextInput() const;
  GLoader* asLoader() const;
  GList* asList() const;
  GGraph* asGraph() const;
  GGroup* asGroup() const;
  GMovieClip* asMovieClip() const;
  GImage* asImage() const;

  // Forwarded to the owner; no-ops (and empty values) without one.
  std::string text() const;
  void SetText(std::string_view text);
  std::string icon() const;
  void SetIcon(std::string_view url);
  bool visible() const;
  void SetVisible(bool visible);
  bool touchable() const;
  void SetTouchable(bool touchable);
  bool grayed() const;
  void SetGrayed(bool grayed);

  // Animations of the owner (see tw); without an owner nothing runs and an empty tween returns.
  tween::Tween RunTween(const tw::TWAction& action) const;
  tween::Tween RunTweenX(const tw::TWAction& action) const;
  void StopAllTween() const;

 private:
  SNameTree& Child(std::string_view name);

  std::weak_ptr<GObject> _owner;
  GObject* _ownerRaw = nullptr;
  bool _ownerShared = false;
  std::unique_ptr<std::map<std::string, std::unique_ptr<SNameTree>, std::less<>>> _children;
};

}  // namespace hd
