#include "gameplay/basket_manager.h"

namespace hd {

BasketManager& BasketManager::Instance() {
  static BasketManager shared;
  return shared;
}

void BasketManager::SetIsDollarBasketball(int32_t value) {
  _isDollarBasketball = value;
  if (value < 0) ++_dollarBallRequests;
}

}  // namespace hd
