// SPDX-License-Identifier: MIT
#include "platform/ui/ui_clock.h"

#include <algorithm>

namespace hd {

std::vector<UITicker*>& UIClock::Tickers() {
  static auto* tickers = new std::vector<UITicker*>();
  return *tickers;
}

void UIClock::Add(UITicker* ticker) {
  if (!ticker || Contains(ticker)) return;
  Tickers().push_back(ticker);
}

void UIClock::Remove(UITicker* ticker) {
  auto it = std::find(Tickers().begin(), Tickers().end(), ticker);
  if (it == Tickers().end()) return;
  if (s_updating > 0) {
    // Null out now, compact after the pass, so the running loop's indexes stay valid.
    *it = nullptr;
    s_dirty = true;
  } else {
    Tickers().erase(it);
  }
}

bool UIClock::Contains(const UITicker* ticker) {
  return ticker && std::find(Tickers().begin(), Tickers().end(), ticker) != Tickers().end();
}

void UIClock::Update(float dt) {
  ++s_updating;
  // Tickers added during the pass start on the next one.
  const size_t count = Tickers().size();
  for (size_t i = 0; i < count; ++i) {
    if (UITicker* t = Tickers()[i]) t->Tick(dt);
  }
  --s_updating;
  if (s_updating == 0 && s_dirty) {
    std::erase(Tickers(), nullptr);
    s_dirty = false;
  }
}

size_t UIClock::Count() {
  return static_cast<size_t>(
      std::count_if(Tickers().begin(), Tickers().end(), [](UITicker* t) { return t != nullptr; }));
}

void UIClock::Clear() {
  if (s_updating > 0) {
    std::fill(Tickers().begin(), Tickers().end(), nullptr);
    s_dirty = true;
  } else {
    Tickers().clear();
  }
}

}  // namespace hd
