#include "skinchip/skin_chip_presenter.h"

#include "game/data/data_manager.h"

namespace hd {

void SkinChipPresenter::OnInit() {
  _option = DataManager::instance().skinChipDataOption;
  _data = &_option->data;
}

}  // namespace hd
