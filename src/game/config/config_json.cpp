// SPDX-License-Identifier: MIT
#include "game/config/config_json.h"
#include "platform/json_depth.h"

#include <cmath>
#include <limits>

namespace hd {
namespace configjson {

// Always throws, and callers rely on it: they carry on after the call as if the bad value were
// gone. An empty path means the root, shown as "(document)".
void Fail(std::string_view path, std::string_view what) {
  std::string message(path.empty() ? std::string_view("(document)") : path);
  message.append(": ");
  message.append(what);
  throw ConfigDecodeError(message);
}

std::string Member(std::string_view path, std::string_view key) {
  std::string out(path);
  // The root path is empty, so its members get no leading dot: "value", then "value.7".
  if (!out.empty()) out.push_back('.');
  out.append(key);
  return out;
}

std::string Element(std::string_view path, size_t index) {
  std::string out(path);
  out.push_back('[');
  out.append(std::to_string(index));
  out.push_back(']');
  return out;
}

const char* KindName(const ConfigJson& j) {
  switch (j.type()) {
    case ConfigJson::value_t::null:
      return "null";
    case ConfigJson::value_t::object:
      return "object";
    case ConfigJson::value_t::array:
      return "array";
    case ConfigJson::value_t::string:
      return "string";
    case ConfigJson::value_t::boolean:
      return "boolean";
    case ConfigJson::value_t::number_integer:
    // The library stores signed and unsigned integers as separate kinds; error texts use one word
    // for both.
    case ConfigJson::value_t::number_unsigned:
      return "integer";
    case ConfigJson::value_t::number_float:
      return "number";
    case ConfigJson::value_t::binary:
      return "binary";
    case ConfigJson::value_t::discarded:
      return "discarded";
  }
  return "?";
}

void RequireObject(const ConfigJson& j, std::string_view path) {
  if (!j.is_object()) Fail(path, std::string("expected an object, got ") + KindName(j));
}

namespace {

// Integral JSON number within [lo, hi]; the comparisons are done before any conversion, so an
// out-of-range value never reaches a narrowing cast.
int64_t ReadInteger(const ConfigJson& j, std::string_view path, int64_t lo, int64_t hi) {
  // is_number_integer is also true for unsigned values, so those are excluded here and compared in
  // their own type below.
  if (j.is_number_integer() && !j.is_number_unsigned()) {
    const int64_t v = j.get<int64_t>();
    if (v >= lo && v <= hi) return v;
  } else if (j.is_number_unsigned()) {
    const uint64_t v = j.get<uint64_t>();
    // Compared as unsigned, so a value of 2^63 or more cannot wrap to a negative and pass. `lo`
    // needs no test because both callers pass a negative one; `hi` must not be negative.
    if (v <= static_cast<uint64_t>(hi)) return static_cast<int64_t>(v);
  } else if (j.is_number_float()) {
    const double v = j.get<double>();
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (std::isfinite(v) && v == std::trunc(v) && v >= -9223372036854775808.0 &&
        v < 9223372036854775808.0) {
      // The cast is defined because the range was tested first. 50.0 gives 50, while 1e12 fits
      // here but fails `hi` for a 32-bit field.
      const auto i = static_cast<int64_t>(v);
      if (i >= lo && i <= hi) return i;
    } else if (std::isfinite(v) && v != std::trunc(v)) {
      // A fraction such as 50.5 gets its own message, since "out of range" would mislead.
      Fail(path, "expected an integer, got " + std::to_string(v));
    }
  } else {
    Fail(path, std::string("expected an integer, got ") + KindName(j));
  }
  // Reached by numbers that are whole but too large or small, and by non-finite ones.
  Fail(path, "integer out of range");
}

}  // namespace
}  // namespace configjson

void ReadConfig(const ConfigJson& j, int32_t& out, std::string_view path) {
  out = static_cast<int32_t>(configjson::ReadInteger(j, path, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

void ReadConfig(const ConfigJson& j, int64_t& out, std::string_view path) {
  out = configjson::ReadInteger(j, path, std::numeric_limits<int64_t>::min(),
                                std::numeric_limits<int64_t>::max());
}

// Integers are accepted and converted. `out` is assigned before the finite check, so after a throw
// its content must not be used.
void ReadConfig(const ConfigJson& j, double& out, std::string_view path) {
  if (!j.is_number()) {
    configjson::Fail(path, std::string("expected a number, got ") + configjson::KindName(j));
  }
  out = j.get<double>();
  if (!std::isfinite(out)) configjson::Fail(path, "number out of range");
}

void ReadConfig(const ConfigJson& j, float& out, std::string_view path) {
  double v = 0;
  ReadConfig(j, v, path);
  // Checked while still a double: 1e39 is a valid double but exceeds the float range, and must be
  // refused before the narrowing cast.
  if (std::fabs(v) > std::numeric_limits<float>::max())
    configjson::Fail(path, "number out of range");
  out = static_cast<float>(v);
}

void ReadConfig(const ConfigJson& j, bool& out, std::string_view path) {
  // No conversion from other kinds: 0, 1 and "true" in quotes are refused.
  if (!j.is_boolean()) {
    configjson::Fail(path, std::string("expected true or false, got ") + configjson::KindName(j));
  }
  out = j.get<bool>();
}

void ReadConfig(const ConfigJson& j, std::string& out, std::string_view path) {
  if (!j.is_string()) {
    configjson::Fail(path, std::string("expected a string, got ") + configjson::KindName(j));
  }
  out = j.get<std::string>();
}

}  // namespace hd

namespace hd {

bool ParseConfigJson(std::string_view text, ConfigJson& out, std::string& error) {
  // The nesting check runs on the raw text, before the parser builds any values from it.
  if (auto deep = JsonDepthProblem(text)) {
    error = "not accepted: " + *deep;
    return false;
  }
  try {
    // If parsing throws, the assignment does not happen and `out` keeps its previous value.
    // `error` is written only on failure, so callers should go by the returned bool.
    out = ConfigJson::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::exception& e) {
    error = std::string("not JSON: ") + e.what();
    return false;
  }
}

}  // namespace hd
