// SPDX-License-Identifier: MIT
#include "sdk/event_track.h"

#include "framework/util.h"
#include "sdk/game_statistics_helper.h"
#include "sdk/sdk_mgr.h"

namespace hd {
namespace {

// Gives each redeem and skin-chip event a method that fixes its name and the slots its arguments
// go in. Numbers are turned into decimal text, then Track512 writes a debug line if wanted and
// hands the event to SdkMgr. One call sends one event, and nothing is remembered between calls.
std::string Text(int64_t v) {
  return std::to_string(v);
}

}  // namespace

void StaticsEventTrack::Track512(std::string_view tag, const std::string& eventName,
                                 std::optional<std::string_view> ebk1,
                                 std::optional<std::string_view> ebk2, const StaticsMap* expands) {
  // The check guards only the text building; the event is sent either way. CRedeem(2, true) logs
  // "Statics512:c_redeem key1=2 key2=1".
  if (Util::DebugLogOn()) {
    std::string line = "Statics512:" + eventName;
    if (ebk1) line.append(" key1=").append(*ebk1);
    if (ebk2) line.append(" key2=").append(*ebk2);
    if (expands != nullptr) {
      line.append("arg:");
      for (const auto& [key, value] : *expands)
        line.append("[").append(key).append("=").append(value).append("]");
    }
    Util::LogDebug(tag, line);
  }
  SdkMgr::Instance().Statics512(eventName, ebk1, ebk2, expands);
}

// --- redeem ---

void RedeemEventTrack::SGuide(int32_t stepId) {
  Track512("s_guide", Text(stepId));
}
void RedeemEventTrack::SRedeem() {
  Track512("s_redeem");
}
void RedeemEventTrack::CRedeem(int32_t outType, bool refused) {
  Track512("c_redeem", Text(outType), refused ? "1" : "0");
}
void RedeemEventTrack::DRedeemSus(int32_t gameType) {
  Track512("d_redeem_sus", Text(gameType));
}
void RedeemEventTrack::SInstructions() {
  Track512("s_instructions");
}
void RedeemEventTrack::SNewGift(int32_t mainGame) {
  Track512("s_new_gift", Text(mainGame));
}
void RedeemEventTrack::GetNewGift() {
  Track512("get_new_gift");
}
void RedeemEventTrack::CRedeemEnter() {
  Track512("c_redeem_enter");
}
void RedeemEventTrack::RedeemClose() {
  Track512("redeem_close");
}
void RedeemEventTrack::SChooseFirstGame() {
  Track512("s_choose_first_game");
}
void RedeemEventTrack::SChooseNextGame() {
  Track512("s_choose_next_game");
}
void RedeemEventTrack::ChooseFirstGame(int32_t game) {
  Track512("choose_first_game", Text(game));
}
void RedeemEventTrack::ChooseNextGame(int32_t pick1, int32_t pick2) {
  // The picks go out in argument order, so swapping them changes the event.
  Track512("choose_next_game", Text(pick1), Text(pick2));
}

// --- skin chips and the lucky star ---

void SkinChipEventTrack::SkinRedeem() {
  Track512("skin_redeem");
}
void SkinChipEventTrack::SkinShow(int32_t game) {
  // The first slot is a fixed "1" and the game goes second, while SkinRedeemSus sends its game
  // first.
  Track512("skin_show", "1", Text(game));
}
void SkinChipEventTrack::SkinRedeemSus(int32_t game) {
  Track512("skin_redeem_sus", Text(game));
}
void SkinChipEventTrack::GetSkinFragments(int64_t curCount, int32_t game, int32_t skinId) {
  // The map is a named local because Track512 takes its address, and it must live until that call
  // returns.
  const StaticsMap expands = {{"skin_id", Text(skinId)}};
  // The count goes through the helper's ChipCountText instead of Text, and the capital F is part
  // of the event name as sent.
  Track512("get_skin_Fragments", GameStatisticsHelper::ChipCountText(curCount), Text(game),
           &expands);
}
void SkinChipEventTrack::SkinStarShow() {
  Track512("skin_star_show");
}
void SkinChipEventTrack::SkinStarUiShow() {
  Track512("skin_star_ui_show");
}
void SkinChipEventTrack::CSkinStar() {
  Track512("c_skin_star");
}
void SkinChipEventTrack::SkinStarMiss() {
  Track512("skin_star_miss");
}
void SkinChipEventTrack::CSkinStarUi(int32_t answer) {
  Track512("c_skin_star_ui", Text(answer));
}

}  // namespace hd
