// SPDX-License-Identifier: MIT
#include "framework/screen_registry.h"

#include "platform/log.h"

namespace hd {

// Maps screen names to the functions that open them, in one shared registry. Open looks a name up
// and calls its opener, while a second set remembers names already warned about.
ScreenRegistry& ScreenRegistry::instance() {
  static ScreenRegistry registry;
  return registry;
}

void ScreenRegistry::Add(std::string name, Opener opener) {
  // A new registration clears the warning mark, so a miss after a later Remove is logged again.
  // This must come before `name` is moved from.
  _warned.erase(name);
  _openers[std::move(name)] = std::move(opener);
}

ScreenRegistry::Opener ScreenRegistry::Remove(std::string_view name) {
  auto it = _openers.find(name);
  if (it == _openers.end()) return {};
  Opener opener = std::move(it->second);
  _openers.erase(it);
  return opener;
}

bool ScreenRegistry::Has(std::string_view name) const {
  return _openers.find(name) != _openers.end();
}

bool ScreenRegistry::Open(std::string_view name, const EventArgs& args) {
  auto it = _openers.find(name);
  // An empty opener counts as missing here, although Has reports the name.
  if (it == _openers.end() || !it->second) {
    if (_warned.emplace(name).second)
      log::Warn("ScreenRegistry: no screen '" + std::string(name) + "' in this build; skipped");
    return false;
  }
  // A copy: the opener may register or replace screens while it runs.
  const Opener opener = it->second;
  opener(args);
  return true;
}

std::vector<std::string> ScreenRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(_openers.size());
  for (const auto& entry : _openers)
    out.push_back(entry.first);
  return out;
}

}  // namespace hd
