// SPDX-License-Identifier: MIT
#include "skinchip/skin_util.h"

#include <algorithm>
#include <random>

#include "platform/engine_random.h"
#include "platform/log.h"

namespace hd {

namespace {

int64_t Positive(int32_t weight) {
  return weight > 0 ? weight : 0;
}

// Rounds thousandths to tenths, half away from zero (as the number pattern does).
int64_t ThousandthsToTenths(int64_t thousandths) {
  return thousandths >= 0 ? (thousandths + 50) / 100 : -((-thousandths + 50) / 100);
}

std::string Thousands(uint64_t whole) {
  std::string digits = std::to_string(whole);
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i != 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

// Tenths as "W.t" / "W", with thousands separators in the whole part.
std::string TenthsText(int64_t tenths) {
  const bool negative = tenths < 0;
  const uint64_t magnitude =
      negative ? static_cast<uint64_t>(-(tenths + 1)) + 1 : static_cast<uint64_t>(tenths);
  const uint64_t whole = magnitude / 10;
  const uint64_t fraction = magnitude % 10;
  std::string out = negative ? "-" : "";
  out.append(Thousands(whole));
  if (fraction != 0) out.append(".").append(std::to_string(fraction));
  return out;
}

}  // namespace

int32_t SkinUtil::WeightIndexForDraw(std::span<const int32_t> weights, int64_t r) {
  int64_t sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    sum += Positive(weights[i]);
    // A zero weight never wins: its running sum equals the previous one, which r passed.
    if (weights[i] > 0 && sum >= r) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t SkinUtil::GetRandomWeightIndex(std::span<const int32_t> weights, std::string_view logTag) {
  int64_t total = 0;
  bool negative = false;
  for (int32_t w : weights) {
    total += Positive(w);
    negative = negative || w < 0;
  }
  if (negative) {
    log::Error("GetRandomWeightIndex: negative weight in " + std::string(logTag) +
               "; counted as 0");
  }
  if (total <= 0) {
    Log("GetRandomWeightIndex", "Error totalKey = " + std::to_string(total));
    return -1;
  }
  std::uniform_int_distribution<int64_t> dist(1, total);
  const int64_t r = dist(EngineRandom::Generator());
  Log("GetRandomWeightIndex", "randomKey = " + std::to_string(r), logTag);
  return WeightIndexForDraw(weights, r);
}

std::string SkinUtil::ToValueString(int64_t value) {
  // value / 10 (truncated) is thousandths of a chip, shown to one decimal.
  return TenthsText(ThousandthsToTenths(value / 10));
}

}  // namespace hd
