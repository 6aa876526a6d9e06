/*
 * Turns a JSON document of simulated-player policies into checked BotPolicy values.
 * LoadBotPolicies reads the text from the game's assets and hands it to ParseBotPolicies, which
 * runs ReadPolicy on each named entry. Errors travel back as text, an empty string meaning
 * success, and gain the field, policy and file names on the way out. Checking stops at the first
 * error, and the result then holds that error and no policies.
 */
#include "gameplay/bot_policy.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>

#include "platform/assets.h"

namespace hd {
namespace {

using nlohmann::json;

const std::set<std::string, std::less<>> kFields = {"throwSeconds", "playsPerDay", "playMinutes",
                                                    "advertShare", "useProps"};

/// A finite number, or an error text.
std::string ReadNumber(const json& value, double least, double most, double& out) {
  if (!value.is_number()) return "expected a number";
  out = value.get<double>();
  // `out` is already overwritten when the range check fails, so its value counts only if the
  // returned text is empty.
  if (!std::isfinite(out) || out < least || out > most)
    return "expected " + std::to_string(least) + ".." + std::to_string(most);
  return {};
}

/// Reads one policy; the error names the field.
std::string ReadPolicy(const std::string& name, const json& doc, BotPolicy& policy) {
  if (!doc.is_object()) return "policy \"" + name + "\": expected an object";
  policy.name = name;
  // Unknown names are checked before missing ones, so a misspelt "advertShar" is reported as
  // itself and not as a missing "advertShare".
  for (const auto& [key, value] : doc.items()) {
    if (kFields.count(key) == 0) return "policy \"" + name + "\": unknown field \"" + key + "\"";
  }
  // The reads below use operator[] on a const document, which requires the key to exist, so every
  // field is confirmed here first.
  for (const std::string& field : kFields) {
    if (!doc.contains(field)) return "policy \"" + name + "\": missing field \"" + field + "\"";
  }
  auto fail = [&](const char* field, const std::string& why) {
    return "policy \"" + name + "\": field \"" + field + "\": " + why;
  };
  const json& rhythm = doc["throwSeconds"];
  if (!rhythm.is_array() || rhythm.size() != 2)
    return fail("throwSeconds", "expected [min, max] seconds");
  if (std::string e = ReadNumber(rhythm[0], 0.05, 3600, policy.throwSecondsMin); !e.empty())
    return fail("throwSeconds", e);
  if (std::string e = ReadNumber(rhythm[1], 0.05, 3600, policy.throwSecondsMax); !e.empty())
    return fail("throwSeconds", e);
  if (policy.throwSecondsMax < policy.throwSecondsMin)
    return fail("throwSeconds", "max is below min");
  double plays = 0;
  if (std::string e = ReadNumber(doc["playsPerDay"], 1, 48, plays); !e.empty())
    return fail("playsPerDay", e);
  if (plays != std::floor(plays)) return fail("playsPerDay", "expected a whole number");
  policy.playsPerDay = static_cast<int>(plays);
  // All plays of a day must fit into 24 hours, so this limit needs the checked play count: 48
  // plays allow at most 30 minutes each. `plays` is a double, which keeps the division exact for
  // counts such as 7.
  if (std::string e = ReadNumber(doc["playMinutes"], 0.1, 24 * 60 / plays, policy.playMinutes);
      !e.empty())
    return fail("playMinutes", e);
  if (std::string e = ReadNumber(doc["advertShare"], 0, 1, policy.advertShare); !e.empty())
    return fail("advertShare", e);
  if (!doc["useProps"].is_boolean()) return fail("useProps", "expected true or false");
  policy.useProps = doc["useProps"].get<bool>();
  return {};
}

}  // namespace

BotPolicies ParseBotPolicies(std::string_view jsonText) {
  BotPolicies out;
  const json doc = json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    out.error = "not valid JSON";
    return out;
  }
  if (!doc.is_object() || doc.empty()) {
    out.error = "expected an object of policies by name";
    return out;
  }
  for (const auto& [name, value] : doc.items()) {
    BotPolicy policy;
    out.error = ReadPolicy(name, value, policy);
    if (!out.error.empty()) {
      // Policies accepted before the faulty one are dropped too, so a caller never gets half a
      // document.
      out.byName.clear();
      return out;
    }
    out.byName.emplace(name, std::move(policy));
  }
  return out;
}

BotPolicies LoadBotPolicies() {
  const std::optional<std::string> text = Assets::ReadText("sim/policies.json");
  if (!text) {
    BotPolicies out;
    out.error = "sim/policies.json is missing from the game's data files";
    return out;
  }
  BotPolicies out = ParseBotPolicies(*text);
  if (!out.error.empty()) out.error = "sim/policies.json: " + out.error;
  return out;
}

}  // namespace hd
