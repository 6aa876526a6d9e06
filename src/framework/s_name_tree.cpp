// SPDX-License-Identifier: MIT
#include "framework/s_name_tree.h"

#include "platform/log.h"
#include "platform/ui/g_button.h"
#include "platform/ui/g_combo_box.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_graph.h"
#include "platform/ui/g_group.h"
#include "platform/ui/g_image.h"
#include "platform/ui/g_list.h"
#include "platform/ui/g_loader.h"
#include "platform/ui/g_movie_clip.h"
#include "platform/ui/g_progress_bar.h"
#include "platform/ui/g_rich_text_field.h"
#include "platform/ui/g_text_input.h"

namespace hd {
namespace {

/// Handed out for lookups through a non-container; emptied each time so it never caches.
SNameTree& EmptyNode() {
  // One node is shared by all failed look-ups, so a caller must not keep it or set an owner on it.
  static SNameTree empty;
  empty.SetOwner(nullptr);
  return empty;
}

// Goes through owner() on each call, so a destroyed shared owner gives null instead of a stale
// pointer.
template <typename T>
T* OwnerAs(const SNameTree& n) {
  GObject* o = n.owner();
  return o ? o->As<T>() : nullptr;
}

}  // namespace

GObject* SNameTree::owner() const {
  // The weak pointer tells whether a shared owner still exists; an owner never held by a
  // shared_ptr (a stack object in a test) is trusted as it is.
  if (!_ownerRaw || (_ownerShared && _owner.expired())) return nullptr;
  return _ownerRaw;
}

void SNameTree::SetOwner(GObject* owner) {
  _ownerRaw = owner;
  // Without a shared_ptr holding the owner, weak_from_this gives an empty pointer, which
  // _ownerShared records as false. owner() then cannot notice the object's end, so such an owner
  // must outlive this node.
  _owner = owner ? owner->weak_from_this() : std::weak_ptr<GObject>();
  _ownerShared = !_owner.expired();
  // The cached nodes belong to the former owner's children. References returned by earlier
  // look-ups dangle after this.
  _children.reset();
}

SNameTree& SNameTree::operator[](std::string_view name) {
  SNameTree* node = this;
  while (true) {
    // For "frame.closeButton" the dot is at 5: "frame" is looked up first, then six characters are
    // dropped and "closeButton" is looked up below it. Without a dot, substr takes the whole
    // remainder and the loop ends there. A child whose own name contains a dot cannot be reached.
    const size_t dot = name.find('.');
    node = &node->Child(name.substr(0, dot));
    if (dot == std::string_view::npos) return *node;
    name.remove_prefix(dot + 1);
  }
}

SNameTree& SNameTree::Child(std::string_view name) {
  GObject* o = owner();
  auto* com = o ? o->As<GComponent>() : nullptr;
  // Also reached when an earlier part of a path was missing. That node has no owner, so each
  // further part logs "null" and yields the empty node again.
  if (!com) {
    log::Error("GTreeNode: not a component:" + (o ? o->name() : std::string("null")));
    return EmptyNode();
  }
  if (!_children)
    _children = std::make_unique<std::map<std::string, std::unique_ptr<SNameTree>, std::less<>>>();
  auto it = _children->find(name);
  // A hit is returned without asking the component again. A name first looked up while its child
  // was missing therefore stays without an owner, even if the child is added later, until SetOwner
  // clears the cache.
  if (it != _children->end()) return *it->second;
  auto node = std::make_unique<SNameTree>(com->GetChild(name));
  // Taken before the pointer is moved into the map. The node lives on the heap, so the reference
  // stays valid while more names are cached.
  SNameTree& ref = *node;
  _children->emplace(std::string(name), std::move(node));
  return ref;
}

GComponent* SNameTree::asCom() const {
  return OwnerAs<GComponent>(*this);
}
GButton* SNameTree::asButton() const {
  return OwnerAs<GButton>(*this);
}
GLabel* SNameTree::asLabel() const {
  return OwnerAs<GLabel>(*this);
}
GProgressBar* SNameTree::asProgress() const {
  return OwnerAs<GProgressBar>(*this);
}
GSlider* SNameTree::asSlider() const {
  return OwnerAs<GSlider>(*this);
}
GComboBox* SNameTree::asComboBox() const {
  return OwnerAs<GComboBox>(*this);
}
GTextField* SNameTree::asTextField() const {
  return OwnerAs<GTextField>(*this);
}
GRichTextField* SNameTree::asRichTextField() const {
  return OwnerAs<GRichTextField>(*this);
}
GTextInput* SNameTree::asTextInput() const {
  return OwnerAs<GTextInput>(*this);
}
GLoader* SNameTree::asLoader() const {
  return OwnerAs<GLoader>(*this);
}
GList* SNameTree::asList() const {
  return OwnerAs<GList>(*this);
}
GGraph* SNameTree::asGraph() const {
  return OwnerAs<GGraph>(*this);
}
GGroup* SNameTree::asGroup() const {
  return OwnerAs<GGroup>(*this);
}
GMovieClip* SNameTree::asMovieClip() const {
  return OwnerAs<GMovieClip>(*this);
}
GImage* SNameTree::asImage() const {
  return OwnerAs<GImage>(*this);
}

std::string SNameTree::text() const {
  GObject* o = owner();
  return o ? o->text() : std::string();
}
void SNameTree::SetText(std::string_view text) {
  if (GObject* o = owner()) o->SetText(text);
}
std::string SNameTree::icon() const {
  GObject* o = owner();
  return o ? o->icon() : std::string();
}
void SNameTree::SetIcon(std::string_view url) {
  if (GObject* o = owner()) o->SetIcon(url);
}
// False means either hidden or no owner; exists() tells the two apart.
bool SNameTree::visible() const {
  GObject* o = owner();
  return o && o->visible();
}
void SNameTree::SetVisible(bool visible) {
  if (GObject* o = owner()) o->SetVisible(visible);
}
bool SNameTree::touchable() const {
  GObject* o = owner();
  return o && o->touchable();
}
void SNameTree::SetTouchable(bool touchable) {
  if (GObject* o = owner()) o->SetTouchable(touchable);
}
bool SNameTree::grayed() const {
  GObject* o = owner();
  return o && o->grayed();
}
void SNameTree::SetGrayed(bool grayed) {
  if (GObject* o = owner()) o->SetGrayed(grayed);
}

// The owner is resolved only here, at the start; callers get an empty tween when it is gone, so
// they need no check of their own before the call.
tween::Tween SNameTree::RunTween(const tw::TWAction& action) const {
  GObject* target = owner();
  return target != nullptr ? tw::RunTween(target, action) : tween::Tween{};
}

tween::Tween SNameTree::RunTweenX(const tw::TWAction& action) const {
  GObject* target = owner();
  return target != nullptr ? tw::RunTweenX(target, action) : tween::Tween{};
}

void SNameTree::StopAllTween() const {
  if (GObject* target = owner()) tw::StopAllTween(target);
}

}  // namespace hd
