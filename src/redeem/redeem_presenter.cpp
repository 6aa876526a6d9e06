#include "redeem/redeem_presenter.h"

#include "game/data/data_manager.h"

namespace hd {

void RedeemPresenter::OnInit() {
  _option = DataManager::instance().redeemDataOption;
  _data = &_option->data;
}

}  // namespace hd
