// SPDX-License-Identifier: MIT
#include "gameplay/bot_dialog_answers.h"

#include "sdk/ad_point_id.h"
#include "sdk/game_ad_delegate_helper.h"

namespace hd {

BotDialogAnswers::BotDialogAnswers() {
  // The free use, else the advert when one is offered, else close the offer.
  Set("TipClearDialog", {{"FreeBtn", {}},
                         {"PlayBtn",
                          [] {
                            // Evaluated when the condition is called, not when the table is built,
                            // so the answer follows the current advert count.
                            return GameAdDelegateHelper::instance()
                                       .GetValidAdCountResult(&AdPointId::VIDEO_CLEAR)
                                       .validAdCount > 0;
                          }},
                         {"n1.exit", {}}});
}

BotDialogAnswers& BotDialogAnswers::instance() {
  static BotDialogAnswers answers;
  return answers;
}

void BotDialogAnswers::Set(std::string dialogClass, std::vector<BotChoice> choices) {
  // Replaces the whole list in place: a pointer from an earlier Find then sees the new choices,
  // but references to single old choices are dead.
  _answers[std::move(dialogClass)] = std::move(choices);
}

const std::vector<BotChoice>* BotDialogAnswers::Find(std::string_view dialogClass) const {
  // Uses find rather than operator[], so asking about an unknown dialog adds no empty entry. Null
  // means no answer was set.
  auto it = _answers.find(dialogClass);
  return it == _answers.end() ? nullptr : &it->second;
}

void BotDialogAnswers::SetVisit(std::string name, BotVisit visit) {
  _visits[std::move(name)] = std::move(visit);
}

}  // namespace hd
