/*
 * Finds the font files for the regular and bold UI faces. Each face is first asked of fontconfig,
 * and the fallback folder is tried for whichever face that leaves empty. A face found in neither
 * place stays an empty string, so callers test for empty rather than for an error.
 */
#include "platform/render/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/log.h"

namespace hd {
namespace {

/// The file of the face fontconfig picks for `pattern`, when its family is `family`.
std::string Match(const char* pattern, std::string_view family) {
  if (!FcInit()) return {};
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (pat == nullptr) return {};
  // The config rules and defaults must be applied before FcFontMatch, which compares fully
  // filled-in patterns.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (font == nullptr) return {};
  std::string file;
  FcChar8* name = nullptr;
  FcChar8* path = nullptr;
  // fontconfig returns its nearest font even when the asked family is missing, hence the name
  // check. Both strings belong to `font`, so the path is copied before the pattern is destroyed.
  if (FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch &&
      FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch &&
      family == reinterpret_cast<const char*>(name)) {
    file = reinterpret_cast<const char*>(path);
  }
  FcPatternDestroy(font);
  return file;
}

std::string InFolder(const std::string& dir, const char* name) {
  std::error_code ec;
  const std::filesystem::path file = std::filesystem::path(dir) / name;
  // The error_code overload turns an unreadable folder into "not found" instead of an exception.
  return !dir.empty() && std::filesystem::is_regular_file(file, ec) ? file.string() : std::string();
}

}  // namespace

FontFiles FindUiFonts(const std::string& fallbackDir) {
  FontFiles files;
  files.regular = Match("DejaVu Sans:style=Book", "DejaVu Sans");
  files.bold = Match("DejaVu Sans:style=Bold", "DejaVu Sans");
  if (files.regular.empty()) files.regular = InFolder(fallbackDir, "DejaVuSans.ttf");
  if (files.bold.empty()) files.bold = InFolder(fallbackDir, "DejaVuSans-Bold.ttf");
  log::Info("Fonts: " + (files.regular.empty() ? std::string("no DejaVu Sans") : files.regular) +
            ", " + (files.bold.empty() ? std::string("no bold face") : files.bold));
  return files;
}

}  // namespace hd
