#include "gameplay/game_presenter.h"

#include "game/data/data_manager.h"

namespace hd {

void GamePresenter::OnInit() {
  _option = DataManager::instance().gameDataOption;
  _data = &_option->data;
}

}  // namespace hd
