// SPDX-License-Identifier: MIT
#include "platform/ui/g_list.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/ui/g_button.h"
#include "platform/ui/g_root.h"
#include "platform/ui/ui_package.h"

namespace hd {

namespace {
// Lays out items, recycles them through a pool and scrolls them by dragging. In normal mode each
// item is a child and ArrangeItems places them one after another. In virtual mode only the items
// in view exist: SetScrollPos leads to RefreshVirtual, which returns the others to the pool and
// fills the gaps, with `_childItems` giving the item index of each child. Call SetVirtual before
// SetNumItems, because it resets the count to zero. Clicks on items arrive through a listener set
// when an item is created, which updates the selection and then sends ClickItem.
constexpr float kDragThreshold = 10;
}

GList::GList() {
  SetOverflow(Overflow::Scroll);
  // Opaque, so that a drag can also begin in the gaps between items.
  SetOpaque(true);
  On(UIEvent::TouchBegin, &_key, [this](EventContext& ctx) {
    _dragStart = ctx.position;
    _scrollStart = scrollPos();
    _dragging = false;
  });
  On(UIEvent::TouchMove, &_key, [this](EventContext& ctx) {
    const float dx = ctx.position.x - _dragStart.x, dy = ctx.position.y - _dragStart.y;
    // A move of 9 on both axes is still a click; 10 on either starts the drag. Once started,
    // moving back near the start keeps scrolling.
    if (!_dragging && std::abs(dx) < kDragThreshold && std::abs(dy) < kDragThreshold) return;
    if (!_dragging) {
      _dragging = true;
      // A drag is a scroll, not a click on the item under the finger.
      if (GRoot* root = GRoot::instIfExists()) root->CancelClick();
    }
    // FlowVertical fills downwards and wraps into new columns, so its content grows sideways like
    // a single row.
    const bool horizontal = _layout == ListLayout::SingleRow || _layout == ListLayout::FlowVertical;
    // Computed from the start of the touch, so clamping at an end adds no drift. From scroll 50,
    // moving the finger up by 30 gives dy -30 and scroll 80.
    SetScrollPos(horizontal ? Vec2{_scrollStart.x - dx, _scrollStart.y}
                            : Vec2{_scrollStart.x, _scrollStart.y - dy});
  });
  On(UIEvent::TouchEnd, &_key, [this](EventContext&) { _dragging = false; });
}

GList::~GList() = default;

void GList::SetLayout(ListLayout layout) {
  _layout = layout;
  if (_virtual) {
    // RefreshVirtual places an item only when it adds it, so a new layout needs the shown items
    // dropped and built again.
    RefreshVirtualList();
  } else {
    ArrangeItems();
  }
}

void GList::SetGaps(float lineGap, float columnGap) {
  _lineGap = lineGap;
  _columnGap = columnGap;
  if (_virtual) {
    RefreshVirtualList();
  } else {
    ArrangeItems();
  }
}

void GList::SetLineCount(int32_t count) {
  _lineCount = std::max(0, count);
  if (_virtual) {
    RefreshVirtualList();
  } else {
    ArrangeItems();
  }
}

// Takes an item from the bucket of its address, or creates one. Returns null when there is no
// address or creation fails, which callers must check.
GObjectPtr GList::GetFromPool(std::string_view url) {
  const std::string key(url.empty() ? std::string_view(_defaultItem) : url);
  if (key.empty()) {
    log::Error("GList '" + name() + "': no item address and no default item");
    return nullptr;
  }
  auto& bucket = _pool[key];
  if (!bucket.empty()) {
    GObjectPtr obj = std::move(bucket.back());
    bucket.pop_back();
    return obj;
  }
  GObjectPtr obj = UIPackage::CreateObjectFromURL(key);
  if (!obj) {
    log::Error("GList '" + name() + "': cannot create item '" + key + "'");
    return nullptr;
  }
  // Wired once at creation; pooled items keep their listener, and wiring them again on reuse is
  // not needed.
  WireItem(obj.get());
  return obj;
}

// Nothing on the item is reset here, so itemRenderer must set every property that differs between
// entries.
void GList::ReturnToPool(GObjectPtr obj) {
  if (!obj || obj->isDisposed()) return;
  const std::string key = obj->resourceURL().empty() ? _defaultItem : obj->resourceURL();
  _pool[key].push_back(std::move(obj));
}

void GList::WireItem(GObject* item) {
  // The weak pointer avoids a cycle, as the list owns its items, and covers an item that outlives
  // the list. It requires the list to be held by a shared_ptr already.
  item->On(UIEvent::Click, &_key, [weak = weak_from_this()](EventContext& ctx) {
    auto self = weak.lock();
    if (!self) return;
    static_cast<GList*>(self.get())->HandleItemClick(ctx.sender);
  });
}

void GList::HandleItemClick(GObject* item) {
  if (!item || item->parent() != this) return;
  const int32_t index = ChildIndexToItemIndex(GetChildIndex(item));
  // Selected before the event goes out, so ClickItem listeners read the new index.
  if (_selectionMode == ListSelectionMode::Single) SetSelectedIndex(index);
  // A listener may release the list while the event is being sent.
  auto keep = weak_from_this().lock();
  if (!HasListener(UIEvent::ClickItem)) return;
  EventContext ctx;
  ctx.type = UIEvent::ClickItem;
  ctx.item = item;
  ctx.intData = index;
  ctx.initiator = this;
  BubbleEvent(ctx);
}

GObject* GList::AddItemFromPool(std::string_view url) {
  GObjectPtr obj = GetFromPool(url);
  if (!obj) return nullptr;
  GObject* raw = AddChild(std::move(obj));
  ArrangeItems();
  return raw;
}

void GList::RemoveChildToPool(GObject* child) {
  // Taken before the removal, which drops the list's own reference.
  GObjectPtr ptr = GetChildPtr(child);
  if (!ptr) return;
  RemoveChild(child);
  ReturnToPool(std::move(ptr));
  ArrangeItems();
}

void GList::RemoveChildrenToPool() {
  while (numChildren() > 0) {
    GObjectPtr ptr = GetChildPtr(GetChildAt(numChildren() - 1));
    RemoveChildAt(numChildren() - 1);
    ReturnToPool(std::move(ptr));
  }
  _childItems.clear();
  _selectedIndex = -1;
}

int32_t GList::numItems() const {
  return _virtual ? _numVirtual : numChildren();
}

void GList::SetNumItems(int32_t count) {
  count = std::max(0, count);
  if (_virtual) {
    _numVirtual = count;
    // Index 3 is gone when the count becomes 3, so the selection is cleared.
    if (_selectedIndex >= count) _selectedIndex = -1;
    // Re-render everything: the data behind existing indexes may have changed.
    RefreshVirtualList();
    return;
  }
  while (numChildren() > count) {
    GObjectPtr ptr = GetChildPtr(GetChildAt(numChildren() - 1));
    RemoveChildAt(numChildren() - 1);
    ReturnToPool(std::move(ptr));
  }
  while (numChildren() < count) {
    GObjectPtr obj = GetFromPool();
    // Without a usable default item the list stays shorter than asked.
    if (!obj) break;
    AddChild(std::move(obj));
  }
  if (itemRenderer) {
    for (int32_t i = 0; i < numChildren(); ++i)
      itemRenderer(i, GetChildAt(i));
  }
  ArrangeItems();
}

void GList::SetVirtual() {
  if (_virtual) return;
  GObjectPtr probe = GetFromPool();
  if (!probe) {
    log::Error("GList '" + name() + "': virtual mode needs a default item");
    return;
  }
  // One probe item gives the size used for all virtual positions, so items must share it.
  _itemSize = probe->size();
  ReturnToPool(std::move(probe));
  RemoveChildrenToPool();
  _virtual = true;
  _numVirtual = 0;
}

void GList::RefreshVirtualList() {
  if (!_virtual) {
    if (itemRenderer) {
      for (int32_t i = 0; i < numChildren(); ++i)
        itemRenderer(i, GetChildAt(i));
    }
    ArrangeItems();
    return;
  }
  // Drop every shown item so each one in view is rendered again.
  while (numChildren() > 0) {
    GObjectPtr ptr = GetChildPtr(GetChildAt(numChildren() - 1));
    RemoveChildAt(numChildren() - 1);
    ReturnToPool(std::move(ptr));
  }
  _childItems.clear();
  // Clamps the offset again, as the content may have shrunk: 10 rows of 50 without gaps in a
  // height of 200 allow at most 300.
  SetScrollPos(scrollPos());
  RefreshVirtual();
}

int32_t GList::ItemsPerLine() const {
  const float w = _itemSize.x + _columnGap, h = _itemSize.y + _lineGap;
  switch (_layout) {
    case ListLayout::SingleColumn:
    case ListLayout::SingleRow:
      return 1;
    case ListLayout::FlowHorizontal:
      if (_lineCount > 0) return _lineCount;
      // The last item needs no gap after it, hence the added gap: width 320, items of 100 and gap
      // 10 give 330 / 110 = 3. The result is at least 1, so callers can divide by it.
      return w > 0 ? std::max(1, static_cast<int32_t>((width() + _columnGap) / w)) : 1;
    case ListLayout::FlowVertical:
      if (_lineCount > 0) return _lineCount;
      return h > 0 ? std::max(1, static_cast<int32_t>((height() + _lineGap) / h)) : 1;
  }
  return 1;
}

Vec2 GList::ItemPosition(int32_t index) const {
  const float w = _itemSize.x + _columnGap, h = _itemSize.y + _lineGap;
  const int32_t per = ItemsPerLine();
  switch (_layout) {
    case ListLayout::SingleColumn:
      return {0, static_cast<float>(index) * h};
    case ListLayout::SingleRow:
      return {static_cast<float>(index) * w, 0};
    case ListLayout::FlowHorizontal:
      // With 3 per line, index 7 lands in column 1 of row 2.
      return {static_cast<float>(index % per) * w, static_cast<float>(index / per) * h};
    case ListLayout::FlowVertical:
      return {static_cast<float>(index / per) * w, static_cast<float>(index % per) * h};
  }
  return {};
}

void GList::RefreshVirtual() {
  // `_arranging` stops a renderer that scrolls or resizes the list from entering this again
  // midway.
  if (!_virtual || _arranging) return;
  _arranging = true;
  const Vec2 s = scrollPos();
  // At least 1, so that zero-sized items do not cause a division by zero.
  const float w = std::max(1.0f, _itemSize.x + _columnGap);
  const float h = std::max(1.0f, _itemSize.y + _lineGap);
  const int32_t per = ItemsPerLine();
  int32_t first = 0, last = -1;
  switch (_layout) {
    case ListLayout::SingleColumn:
    case ListLayout::FlowHorizontal: {
      const int32_t r0 = static_cast<int32_t>(std::floor(s.y / h));
      const int32_t r1 = static_cast<int32_t>(std::floor((s.y + height()) / h));
      // Whole lines are taken, including partly visible ones. With h 50, scroll 120 and height
      // 200, rows 2 to 6 are in view; at 3 per line that is items 6 to 20.
      first = r0 * per;
      last = (r1 + 1) * per - 1;
      break;
    }
    case ListLayout::SingleRow:
    case ListLayout::FlowVertical: {
      const int32_t c0 = static_cast<int32_t>(std::floor(s.x / w));
      const int32_t c1 = static_cast<int32_t>(std::floor((s.x + width()) / w));
      first = c0 * per;
      last = (c1 + 1) * per - 1;
      break;
    }
  }
  first = std::max(0, first);
  // With no items `last` is -1, so all children are returned and none are added.
  last = std::min(last, _numVirtual - 1);
  // Return children that left the view.
  for (int32_t ci = numChildren() - 1; ci >= 0; --ci) {
    const int32_t item = _childItems[static_cast<size_t>(ci)];
    if (item >= first && item <= last) continue;
    GObjectPtr ptr = GetChildPtr(GetChildAt(ci));
    RemoveChildAt(ci);
    _childItems.erase(_childItems.begin() + ci);
    ReturnToPool(std::move(ptr));
  }
  for (int32_t i = first; i <= last; ++i) {
    if (std::find(_childItems.begin(), _childItems.end(), i) != _childItems.end()) continue;
    GObjectPtr obj = GetFromPool();
    if (!obj) break;
    GObject* raw = obj.get();
    AddChild(std::move(obj));
    // Must match the child just appended, and be in place before the renderer runs, which may ask
    // for indexes. This relies on the items sharing one sortingOrder, so that AddChild leaves the
    // new one last.
    _childItems.push_back(i);
    const Vec2 p = ItemPosition(i);
    raw->SetXY(p.x, p.y);
    // A pooled button may still look selected from its former index.
    if (auto* b = raw->As<GButton>()) b->SetSelected(i == _selectedIndex);
    if (itemRenderer) itemRenderer(i, raw);
  }
  _arranging = false;
}

int32_t GList::ChildIndexToItemIndex(int32_t childIndex) const {
  if (childIndex < 0 || childIndex >= numChildren()) return -1;
  return _virtual ? _childItems[static_cast<size_t>(childIndex)] : childIndex;
}

int32_t GList::ItemIndexToChildIndex(int32_t itemIndex) const {
  if (!_virtual) return itemIndex >= 0 && itemIndex < numChildren() ? itemIndex : -1;
  // Searched in full because the entries are not sorted: after scrolling back, lower items are
  // appended behind higher ones.
  for (size_t i = 0; i < _childItems.size(); ++i) {
    if (_childItems[i] == itemIndex) return static_cast<int32_t>(i);
  }
  return -1;
}

// Null for a virtual item outside the view, whose child index is -1.
GObject* GList::GetItemObject(int32_t itemIndex) const {
  return GetChildAt(ItemIndexToChildIndex(itemIndex));
}

void GList::SetSelectedIndex(int32_t index) {
  // An index past the end clears the selection.
  if (index >= numItems()) index = -1;
  _selectedIndex = index;
  for (int32_t ci = 0; ci < numChildren(); ++ci) {
    if (auto* b = GetChildAt(ci)->As<GButton>()) {
      // Virtual items out of view are missed here; RefreshVirtual sets their state when they
      // scroll in.
      if (b->mode() != ButtonMode::Common) b->SetSelected(ChildIndexToItemIndex(ci) == index);
    }
  }
}

void GList::ScrollToView(int32_t index) {
  if (index < 0 || index >= numItems()) return;
  Vec2 p, size;
  if (_virtual) {
    p = ItemPosition(index);
    size = _itemSize;
  } else {
    GObject* c = GetChildAt(index);
    p = c->xy();
    size = c->size();
  }
  Vec2 s = scrollPos();
  if (p.y < s.y) s.y = p.y;
  // Moves just far enough: at scroll 0 and height 200, an item at 250 that is 50 high gives 100.
  // This test follows the top one, so an item higher than the view ends aligned to its bottom.
  if (p.y + size.y > s.y + height()) s.y = p.y + size.y - height();
  if (p.x < s.x) s.x = p.x;
  if (p.x + size.x > s.x + width()) s.x = p.x + size.x - width();
  SetScrollPos(s);
}

void GList::ResizeToFit(int32_t count) {
  count = std::max(0, count);
  const Vec2 item = _virtual ? _itemSize : (numChildren() > 0 ? GetChildAt(0)->size() : Vec2{0, 0});
  if (_layout == ListLayout::SingleRow) {
    SetWidth(count * item.x + std::max(0, count - 1) * _columnGap);
  } else {
    // Gaps lie only between entries: 3 of height 40 with gap 5 need 130.
    SetHeight(count * item.y + std::max(0, count - 1) * _lineGap);
  }
}

void GList::SetScrollPos(Vec2 pos) {
  // Clamped first, as RefreshVirtual picks its items from the stored offset.
  GComponent::SetScrollPos(pos);
  RefreshVirtual();
}

Vec2 GList::ContentSize() const {
  if (!_virtual) return GComponent::ContentSize();
  if (_numVirtual <= 0) return {};
  const int32_t per = ItemsPerLine();
  // Rounds up: 7 items at 3 per line need 3 lines. The children cannot be measured here, since
  // they cover only the view.
  const int32_t lines = (_numVirtual + per - 1) / per;
  const float w = _itemSize.x, h = _itemSize.y;
  switch (_layout) {
    case ListLayout::SingleColumn:
      return {w, _numVirtual * h + (_numVirtual - 1) * _lineGap};
    case ListLayout::SingleRow:
      return {_numVirtual * w + (_numVirtual - 1) * _columnGap, h};
    case ListLayout::FlowHorizontal:
      return {per * w + (per - 1) * _columnGap, lines * h + (lines - 1) * _lineGap};
    case ListLayout::FlowVertical:
      return {lines * w + (lines - 1) * _columnGap, per * h + (per - 1) * _lineGap};
  }
  return {};
}

void GList::ArrangeItems() {
  if (_virtual || _arranging) return;
  _arranging = true;
  float x = 0, y = 0, lineExtent = 0;
  int32_t inLine = 0;
  for (int32_t i = 0; i < numChildren(); ++i) {
    GObject* c = GetChildAt(i);
    // Hidden items take no space, so later ones close up.
    if (!c->internalVisible()) continue;
    const float w = c->width() * c->scaleX(), h = c->height() * c->scaleY();
    switch (_layout) {
      case ListLayout::SingleColumn:
        c->SetXY(0, y);
        y += h + _lineGap;
        break;
      case ListLayout::SingleRow:
        c->SetXY(x, 0);
        x += w + _columnGap;
        break;
      case ListLayout::FlowHorizontal:
        // The first item of a line never wraps, so one wider than the list leaves no empty line.
        // With width 250, items of 100 and gap 10, the third would reach 320 and wraps.
        if (inLine > 0 &&
            ((_lineCount > 0 && inLine >= _lineCount) || (_lineCount == 0 && x + w > width()))) {
          x = 0;
          y += lineExtent + _lineGap;
          lineExtent = 0;
          inLine = 0;
        }
        c->SetXY(x, y);
        x += w + _columnGap;
        // The next line starts below the highest item of this one.
        lineExtent = std::max(lineExtent, h);
        ++inLine;
        break;
      case ListLayout::FlowVertical:
        if (inLine > 0 &&
            ((_lineCount > 0 && inLine >= _lineCount) || (_lineCount == 0 && y + h > height()))) {
          y = 0;
          x += lineExtent + _columnGap;
          lineExtent = 0;
          inLine = 0;
        }
        c->SetXY(x, y);
        y += h + _lineGap;
        lineExtent = std::max(lineExtent, w);
        ++inLine;
        break;
    }
  }
  _arranging = false;
}

void GList::HandleSizeChanged() {
  GComponent::HandleSizeChanged();
  if (_virtual) {
    RefreshVirtual();
  } else {
    ArrangeItems();
  }
}

void GList::Dispose() {
  // Pooled items have no parent, so the base Dispose would not reach them.
  for (auto& [url, bucket] : _pool) {
    for (auto& obj : bucket)
      obj->Dispose();
  }
  _pool.clear();
  GComponent::Dispose();
}

}  // namespace hd
