/*
 * Creates the game root on first use through function pointers installed at start-up, then relays
 * missed shots, switch updates and main-scene entry to the stores, listeners and presenters.
 * Wiring must come first; Instance() then makes the presenters before the root, so the root's
 * construction can use them. The wiring, the root, the switches and the presenter pointers are
 * static state shared by the whole process, and ResetForTests clears them except for the wiring.
 */
#include "game/player.h"

#include <cassert>

#include "framework/util.h"
#include "game/config/json_meta.h"
#include "game/config/s_game_core_ab_manager.h"
#include "game/data/data_manager.h"
#include "game/data/game_data_manager.h"

namespace hd {

GamePresenter* Player::game = nullptr;
RewardPresenter* Player::reward = nullptr;
AdPresenter* Player::ad = nullptr;
RedeemPresenter* Player::redeem = nullptr;
BagPresenter* Player::bag = nullptr;
CalculatePresenter* Player::calc = nullptr;
SkinChipPresenter* Player::skinChip = nullptr;

namespace {

// A function-local static is built on first call, so it does not depend on the initialisation
// order of other files.
Player::Wiring& InstalledWiring() {
  static Player::Wiring wiring;
  return wiring;
}

std::unique_ptr<Player>& RootStorage() {
  static std::unique_ptr<Player> root;
  return root;
}

}  // namespace

void Player::InstallWiring(const Wiring& wiring) {
  InstalledWiring() = wiring;
}

void Player::EnsurePresenters() {
  // The game pointer alone marks that the presenters exist, so createPresenters must set it or a
  // later call would create them again.
  if (game != nullptr) return;
  const Wiring& wiring = InstalledWiring();
  assert(wiring.createPresenters != nullptr &&
         "The game root is not wired: call GameRoot::Wire() (src/root/game_root.h) at start-up.");
  if (wiring.createPresenters != nullptr) wiring.createPresenters();
}

Player& Player::Instance() {
  auto& root = RootStorage();
  if (!root) {
    EnsurePresenters();
    const Wiring& wiring = InstalledWiring();
    assert(wiring.createRoot != nullptr &&
           "The game root is not wired: call GameRoot::Wire() (src/root/game_root.h) at start-up.");
    root = wiring.createRoot();
  }
  return *root;
}

bool Player::HasInstance() {
  return RootStorage() != nullptr;
}

void Player::ResetForTests() {
  // Teardown runs opposite to creation: the root goes while the presenters it may use still exist.
  RootStorage().reset();
  if (InstalledWiring().destroyPresenters != nullptr) InstalledWiring().destroyPresenters();
  // Null pointers let EnsurePresenters build a new set.
  game = nullptr;
  reward = nullptr;
  ad = nullptr;
  redeem = nullptr;
  bag = nullptr;
  calc = nullptr;
  skinChip = nullptr;
  gameSdkData() = GameSdkData();
}

GameSdkData& Player::gameSdkData() {
  static GameSdkData data;
  return data;
}

void Player::UpdateGameSDKData(const GameSdkData& data) {
  if (!isInitValid()) return;
  // Read before the assignment, because gameSdkData() returns the live record. The event follows
  // the assignment, so listeners that call isShowRealMoney() see the new value.
  const bool oldOpenMoney = gameSdkData().openMoney;
  gameSdkData() = data;
  if (oldOpenMoney != data.openMoney) listener().EmitEvent(EventType::OnMoneySwitchChange);
}

SDataManager* Player::CreateDataManager() {
  return &DataManager::instance();
}

SJsonMeta* Player::CreateJsonMeta() {
  return &JsonMeta::instance();
}

void Player::AddMiss() {
  ++ball_miss;
  if (Util::IsLog) detail::WriteDebugLog("Miss");
  // Saves the running total, already raised above.
  GameDataManager::SetMissCnt(ball_miss);
}

void Player::AddError() {
  ++ball_error;
  if (Util::IsLog) detail::WriteDebugLog("MissEx");
  GameDataManager::SetErrorCnt(ball_error);
}

void Player::EnterMainScene() {
  // Dereferences coreConfig, so the configuration must be loaded before the main scene is entered.
  SGameCoreAbManager::TagGameCoreVersion(*JsonMeta::instance().coreConfig);
  EnsurePresenters();
  for (SPresenter* presenter : presenters())
    presenter->EnterMainScene();
}

}  // namespace hd
