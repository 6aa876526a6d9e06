// The language table as a file would hand it over: it loads or is refused, and every lookup
// afterwards answers.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_common.h"
#include "platform/settings_store.h"
#include "services/language_mgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool init = (hd::fuzz::Quiet(), true);
  (void)init;
  const std::string text(reinterpret_cast<const char*>(data), size);
  hd::Prefs::Reset();
  hd::LanguageMgr::Reset();
  hd::LanguageMgr::SetTableSource([text](std::string_view) { return std::optional(text); });
  hd::LanguageMgr::SetSysLanguageSource([] { return std::string("en"); });
  hd::LanguageMgr& languages = hd::LanguageMgr::Instance();
  for (const char* key : {"en", "hi", "zz", ""})
    hd::LanguageMgr::SetCurLanguageKey(key);
  (void)languages;
  hd::LanguageMgr::Reset();
  hd::Prefs::Reset();
  return 0;
}
