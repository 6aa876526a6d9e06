#include "platform/ui/ui_clock.h"

#include <algorithm>

namespace hd {

void UIClock::Add(UITicker* ticker) {
  if (!ticker || Contains(ticker)) return;
  s_tickers.push_back(ticker);
}

void UIClock::Remove(UITicker* ticker) {
  auto it = std::find(s_tickers.begin(), s_tickers.end(), ticker);
  if (it == s_tickers.end()) return;
  if (s_updating > 0) {
    // Null out now, compact after the pass, so the running loop's indexes stay valid.
    *it = nullptr;
    s_dirty = true;
  } else {
    s_tickers.erase(it);
  }
}

bool UIClock::Contains(const UITicker* ticker) {
  return ticker && std::find(s_tickers.begin(), s_tickers.end(), ticker) != s_tickers.end();
}

void UIClock::Update(float dt) {
  ++s_updating;
  // Tickers added during the pass start on the next one.
  const size_t count = s_tickers.size();
  for (size_t i = 0; i < count; ++i) {
    if (UITicker* t = s_tickers[i]) t->Tick(dt);
  }
  --s_updating;
  if (s_updating == 0 && s_dirty) {
    std::erase(s_tickers, nullptr);
    s_dirty = false;
  }
}

size_t UIClock::Count() {
  return static_cast<size_t>(
      std::count_if(s_tickers.begin(), s_tickers.end(), [](UITicker* t) { return t != nullptr; }));
}

void UIClock::Clear() {
  if (s_updating > 0) {
    std::fill(s_tickers.begin(), s_tickers.end(), nullptr);
    s_dirty = true;
  } else {
    s_tickers.clear();
  }
}

}  // namespace hd
