// SPDX-License-Identifier: MIT
#include "platform/audio/sound_catalog.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/json_depth.h"
#include "platform/log.h"

namespace hd::audio {

namespace fs = std::filesystem;

// Each early return leaves _index empty, so Resolve then works from file names alone.
SoundCatalog::SoundCatalog(std::string soundDir) : _dir(std::move(soundDir)) {
  const fs::path indexPath = fs::path(_dir) / "index.json";
  std::ifstream in(indexPath, std::ios::binary);
  if (!in) {
    log::Warn("audio: no sound index at " + indexPath.string() + "; names map to <name>.wav");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (auto deep = JsonDepthProblem(text.str())) {
    log::Error("audio: sound index " + indexPath.string() + " is " + *deep);
    return;
  }
  const auto doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, malformed text parses to a discarded value, which is not an object
  // either, so this test covers both cases.
  if (!doc.is_object()) {
    log::Error("audio: sound index " + indexPath.string() +
               " is not a JSON object: " + text.str().substr(0, 200));
    return;
  }
  for (const auto& [name, file] : doc.items()) {
    if (!file.is_string() || !IsPlainFileName(file.get_ref<const std::string&>())) {
      log::Error("audio: sound index entry \"" + name +
                 "\" is not a plain file name: " + file.dump());
      // Only this entry is dropped; its name then goes through the fallback lookup like one that
      // was never listed.
      continue;
    }
    _index.emplace(name, file.get<std::string>());
  }
}

std::string_view SoundCatalog::StripPrefix(std::string_view name) {
  constexpr std::string_view kPrefix = "Sound/";
  if (name.starts_with(kPrefix)) name.remove_prefix(kPrefix.size());
  return name;
}

bool SoundCatalog::IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  // The bytes must be unsigned: as signed values, the UTF-8 bytes of Chinese names would be
  // negative, fall below 0x20 and be refused.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

std::optional<std::string> SoundCatalog::Resolve(std::string_view name) const {
  name = StripPrefix(name);
  std::error_code ec;
  if (auto it = _index.find(name); it != _index.end()) {
    const fs::path path = fs::path(_dir) / it->second;
    if (fs::is_regular_file(path, ec)) return path.string();
    // An index entry is final: if its file is missing, the fallback is not tried.
    return std::nullopt;
  }
  if (!IsPlainFileName(name)) return std::nullopt;
  // When both files exist, the .wav wins.
  for (const char* ext : {".wav", ".ogg"}) {
    const fs::path path = fs::path(_dir) / (std::string(name) + ext);
    if (fs::is_regular_file(path, ec)) return path.string();
  }
  return std::nullopt;
}

}  // namespace hd::audio
