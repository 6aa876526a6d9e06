#pragma once

#include <cstdint>

namespace hd {

/// The shooting controller: takes a ball from the stock, draws the outcome, aims and launches
/// the waiting ball. Main thread only.
class BasketManager {
 public:
  static BasketManager& Instance();

  /// The kind of the next waiting ball: 1 normal, -1 dollar.
  int32_t IsDollarBasketball() const { return _isDollarBasketball; }
  /// Stores the kind; a dollar request converts a waiting ball at once and is then used up.
  void SetIsDollarBasketball(int32_t value);

  /// Dollar-ball requests since start-up (shown in the headless summary).
  int64_t dollarBallRequests() const { return _dollarBallRequests; }

 private:
  int32_t _isDollarBasketball = 1;
  int64_t _dollarBallRequests = 0;
};

}  // namespace hd
