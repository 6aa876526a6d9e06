#include "economy/reward_presenter.h"

#include "game/data/data_manager.h"

namespace hd {

void RewardPresenter::OnInit() {
  _option = DataManager::instance().gameDataOption;
  _data = &_option->data;
}

}  // namespace hd
