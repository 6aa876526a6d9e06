// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/g_component.h"

namespace hd {

enum class ListLayout : uint8_t { SingleColumn, SingleRow, FlowHorizontal, FlowVertical };
enum class ListSelectionMode : uint8_t { None, Single };

/// A scrolling list of items created from package addresses. Items are kept in a pool when
/// removed. In virtual mode only the items in view exist; `itemRenderer` fills an item for an
/// index each time one comes into view.
class GList : public GComponent {
 public:
  using ItemRenderer = std::function<void(int32_t index, GObject* item)>;

  GList();
  ~GList() override;
  ObjectKind kind() const override { return ObjectKind::List; }

  const std::string& defaultItem() const { return _defaultItem; }
  void SetDefaultItem(std::string_view url) { _defaultItem.assign(url); }
  ListLayout layout() const { return _layout; }
  void SetLayout(ListLayout layout);
  float lineGap() const { return _lineGap; }
  float columnGap() const { return _columnGap; }
  void SetGaps(float lineGap, float columnGap);
  /// Items per row (FlowHorizontal) or per column (FlowVertical); 0 = as many as fit.
  void SetLineCount(int32_t count);
  ListSelectionMode selectionMode() const { return _selectionMode; }
  void SetSelectionMode(ListSelectionMode mode) { _selectionMode = mode; }

  ItemRenderer itemRenderer;

  // -- Items --------------------------------------------------------------------------------
  /// A new or pooled object of `url` (the default item when empty); null when it cannot be made.
  GObjectPtr GetFromPool(std::string_view url = {});
  void ReturnToPool(GObjectPtr obj);
  /// Creates an item (from the pool) and adds it at the end.
  GObject* AddItemFromPool(std::string_view url = {});
  void RemoveChildToPool(GObject* child);
  void RemoveChildrenToPool();
  /// Number of items: the child count, or the virtual count.
  int32_t numItems() const;
  /// Non-virtual: adds or removes items to match `count` and renders each. Virtual: sets the
  /// count and renders the items in view.
  void SetNumItems(int32_t count);
  /// Re-renders every existing item.
  void RefreshVirtualList();
  /// Items exist only while in view. Needs the default item to size the rows.
  void SetVirtual();
  bool isVirtual() const { return _virtual; }

  /// The item index shown by a child, or -1.
  int32_t ChildIndexToItemIndex(int32_t childIndex) const;
  int32_t ItemIndexToChildIndex(int32_t itemIndex) const;
  /// The object showing `itemIndex`, or null when it is out of view.
  GObject* GetItemObject(int32_t itemIndex) const;

  int32_t selectedIndex() const { return _selectedIndex; }
  void SetSelectedIndex(int32_t index);
  void ClearSelection() { SetSelectedIndex(-1); }
  /// Scrolls so the item is in view.
  void ScrollToView(int32_t index);
  /// Resizes the list to show `count` items without scrolling (the line direction only).
  void ResizeToFit(int32_t count);

  void SetScrollPos(Vec2 pos) override;
  Vec2 ContentSize() const override;
  void Dispose() override;
  /// Lays out non-virtual children (called after changes; public for tests).
  void ArrangeItems();

 protected:
  void HandleSizeChanged() override;

 private:
  Vec2 ItemPosition(int32_t index) const;
  int32_t ItemsPerLine() const;
  void RefreshVirtual();
  void WireItem(GObject* item);
  void HandleItemClick(GObject* item);

  std::string _defaultItem;
  ListLayout _layout = ListLayout::SingleColumn;
  float _lineGap = 0, _columnGap = 0;
  int32_t _lineCount = 0;
  ListSelectionMode _selectionMode = ListSelectionMode::Single;
  int32_t _selectedIndex = -1;
  bool _virtual = false;
  int32_t _numVirtual = 0;
  Vec2 _itemSize;
  /// Virtual mode: item index of each child.
  std::vector<int32_t> _childItems;
  std::unordered_map<std::string, std::vector<GObjectPtr>> _pool;
  bool _arranging = false;
  char _key = 0;
  Vec2 _dragStart;
  Vec2 _scrollStart;
  bool _dragging = false;
};

}  // namespace hd
