// SPDX-License-Identifier: MIT
#include "framework/ui_path.h"

#include <charconv>

#include "framework/s_dialog.h"
#include "platform/ui/g_component.h"
#include "platform/ui/g_root.h"

namespace hd {

// Each turn cuts one part off `path` and descends one level, so "list.#0.btnRedeem" takes three
// turns; an empty path skips the loop and yields `root`.
GObject* UiPath::Find(const GComponent* root, std::string_view path) {
  if (root == nullptr) return nullptr;
  const GObject* current = root;
  while (!path.empty()) {
    const size_t dot = path.find('.');
    const std::string_view part = path.substr(0, dot);
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    // Only something with children can be descended into, so the cast is repeated per level; the
    // final object need not be a component. An empty part, as in "a..b", gives null.
    const auto* com = dynamic_cast<const GComponent*>(current);
    if (com == nullptr || part.empty()) return nullptr;
    if (part.front() == '#') {
      int32_t index = -1;
      // The number must fill the rest of the part: "#" and "#2x" are refused rather than read as a
      // nearby index.
      const auto [end, ec] = std::from_chars(part.data() + 1, part.data() + part.size(), index);
      if (ec != std::errc() || end != part.data() + part.size() || index < 0 ||
          index >= com->numChildren())
        return nullptr;
      current = com->GetChildAt(index);
    } else {
      current = com->GetChild(part);
    }
    if (current == nullptr) return nullptr;
  }
  return const_cast<GObject*>(current);
}

bool UiPath::IsShown(const GObject* obj) {
  if (obj == nullptr || !obj->onStage() || obj->isDisposed()) return false;
  for (const GObject* o = obj; o != nullptr; o = o->parent()) {
    // internalVisible: a display gear or a hidden group hides an object as well.
    if (!o->internalVisible()) return false;
  }
  return true;
}

SDialog* UiPath::TopOpenDialog() {
  GRoot* root = GRoot::instIfExists();
  if (root == nullptr) return nullptr;
  const auto& children = root->children();
  // Goes from the last child to the first, so the open dialog latest in the list wins.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* dialog = dynamic_cast<SDialog*>(it->get());
    if (dialog != nullptr && dialog->isOpen()) return dialog;
  }
  return nullptr;
}

}  // namespace hd
