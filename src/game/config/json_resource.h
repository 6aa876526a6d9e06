// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/util.h"
#include "game/config/config_json.h"
#include "platform/assets.h"
#include "platform/log.h"

namespace hd {

/// Folder of the JSON text resources under the assets root.
inline constexpr std::string_view kJsonMetaPath = "jsonmeta/";

/// The assets file of the resource "jsonmeta/" + name: "jsonmeta/<name>.json".
inline std::string JsonResourcePath(std::string_view name) {
  return std::string(kJsonMetaPath) + std::string(name) + ".json";
}

/// The JSON text resource `name`, strictly decoded into a T. A missing or malformed resource
/// is an error log naming the file and the problem, and nullopt.
template <typename T>
std::optional<T> LoadJsonResource(std::string_view name) {
  const std::string path = JsonResourcePath(name);
  std::optional<std::string> text = Assets::ReadText(path);
  if (!text) return std::nullopt;
  std::string error;
  std::optional<T> value = DecodeConfigText<T>(*text, error);
  if (!value) log::Error(Util::ToLogMessage("JsonMeta", path + ": " + error));
  return value;
}

}  // namespace hd
