// SPDX-License-Identifier: MIT
#pragma once

namespace hd {

/// Base of the game's configuration holder. The root marks it initialised and calls
/// LoadConfig once during start-up. The game's `JsonMeta` derives from it.
class SJsonMeta {
 public:
  virtual ~SJsonMeta() = default;
  virtual void LoadConfig() = 0;

  bool _isInit = false;
};

}  // namespace hd
