#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

/// How one kind of simulated player plays: a human throw rhythm, how many plays a day and how
/// long, how often an advert offer is accepted and whether props are used. Read from
/// `sim/policies.json` in the game's data files, so a designer adds a kind without code.
struct BotPolicy {
  std::string name;
  /// Seconds between two throws, drawn uniformly in [min, max] for every throw.
  double throwSecondsMin = 0;
  double throwSecondsMax = 0;
  /// Plays a calendar day, spread evenly over the waking hours.
  int playsPerDay = 1;
  /// Game minutes of one play.
  double playMinutes = 1;
  /// Share of advert offers accepted, 0..1, drawn from the bot's own seeded generator.
  double advertShare = 1;
  /// Whether the bot uses props (the clear prop) when offered.
  bool useProps = true;
};

/// Every policy of a policies document by name, or an error naming the policy and the field
/// at fault (unknown fields are refused too, so a typo never silently falls back).
struct BotPolicies {
  std::map<std::string, BotPolicy, std::less<>> byName;
  std::string error;
};

/// Parses a policies document (an object of policy objects). Never throws.
BotPolicies ParseBotPolicies(std::string_view jsonText);

/// The policies shipped in the game's data files (`sim/policies.json`).
BotPolicies LoadBotPolicies();

}  // namespace hd
