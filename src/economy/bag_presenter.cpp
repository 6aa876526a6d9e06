#include "economy/bag_presenter.h"

#include "game/data/data_manager.h"

namespace hd {

void BagPresenter::OnInit() {
  _option = DataManager::instance().bagData;
  _data = &_option->data;
}

}  // namespace hd
