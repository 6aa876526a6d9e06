#include "gameplay/bot_dialog_answers.h"

namespace hd {

BotDialogAnswers& BotDialogAnswers::instance() {
  static BotDialogAnswers answers;
  return answers;
}

void BotDialogAnswers::Set(std::string dialogClass, std::vector<BotChoice> choices) {
  _answers[std::move(dialogClass)] = std::move(choices);
}

const std::vector<BotChoice>* BotDialogAnswers::Find(std::string_view dialogClass) const {
  auto it = _answers.find(dialogClass);
  return it == _answers.end() ? nullptr : &it->second;
}

}  // namespace hd
