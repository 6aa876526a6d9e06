#include "sdk/ad_presenter.h"

#include "game/data/data_manager.h"

namespace hd {

void AdPresenter::OnInit() {
  _option = DataManager::instance().adDataOption;
  _data = &_option->data;
}

}  // namespace hd
