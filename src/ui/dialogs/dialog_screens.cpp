#include "ui/dialogs/dialog_screens.h"

#include <any>
#include <string>

#include "framework/screen_registry.h"
#include "ui/dialogs/big_tips.h"

namespace hd {
namespace {

/// A toast from its argument: a result code shows that code's text, a text shows itself.
void OpenBigTips(const EventArgs& args) {
  if (args.empty()) return;
  const std::any& arg = args.front();
  if (const auto* code = std::any_cast<ResultCode>(&arg)) {
    BigTips::ShowTips(*code);
  } else if (const auto* text = std::any_cast<std::string>(&arg)) {
    BigTips::ShowTips(std::string_view(*text));
  } else if (const auto* chars = std::any_cast<const char*>(&arg); chars && *chars) {
    BigTips::ShowTips(std::string_view(*chars));
  }
}

}  // namespace

void AddDialogScreens(ScreenRegistry& registry) {
  registry.Add("BigTips", OpenBigTips);
}

}  // namespace hd
