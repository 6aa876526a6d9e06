#pragma once

// Strict reading and writing of the tuning texts (the tuning document, its A/B replacements and
// the static tables). A value of the wrong type is a decode failure, never a silent default:
// the tuning steers every payout, so a typo must be refused rather than half-applied.
//
// Readers throw ConfigDecodeError with a path ("goldBallMultiples[2].weights[0]") and are
// caught where outside text enters (DecodeConfigText, LoadJsonResource); game code never
// sees the exception.
//
// A tuning struct lists its fields once, with the same free VisitFields function the saved
// records use (framework/record_json.h), and gets ReadConfig and WriteConfig from it:
//
//   template <class V, class Self>
//     requires std::same_as<std::remove_const_t<Self>, CrazyBall>
//   void VisitFields(V&& visit, Self& self) {
//     visit("ratio", self.ratio);
//     visit("balls", self.balls, configjson::kRequired);  // absent or null fails the decode
//   }

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/record_json.h"

namespace hd {

/// Keeps the key order of the text, so tables read "in the map's order" follow the file.
using ConfigJson = nlohmann::ordered_json;

class ConfigDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace configjson {

[[noreturn]] void Fail(std::string_view path, std::string_view what);
std::string Member(std::string_view path, std::string_view key);
std::string Element(std::string_view path, size_t index);
/// "string", "array", ... for error texts.
const char* KindName(const ConfigJson& j);
void RequireObject(const ConfigJson& j, std::string_view path);

}  // namespace configjson

// Scalars. Integers accept integral JSON numbers within range (50 and 50.0, not 50.5 or 1e12
// for a 32-bit field); floating fields accept any number in range.
void ReadConfig(const ConfigJson& j, int32_t& out, std::string_view path);
void ReadConfig(const ConfigJson& j, int64_t& out, std::string_view path);
void ReadConfig(const ConfigJson& j, double& out, std::string_view path);
void ReadConfig(const ConfigJson& j, float& out, std::string_view path);
void ReadConfig(const ConfigJson& j, bool& out, std::string_view path);
void ReadConfig(const ConfigJson& j, std::string& out, std::string_view path);

// Declared together first so that containers of containers find each other.
template <typename T>
void ReadConfig(const ConfigJson& j, std::vector<T>& out, std::string_view path);
template <typename T, size_t N>
void ReadConfig(const ConfigJson& j, std::array<T, N>& out, std::string_view path);
template <typename T>
void ReadConfig(const ConfigJson& j, std::optional<T>& out, std::string_view path);
template <typename T>
void ReadConfig(const ConfigJson& j, std::map<std::string, T>& out, std::string_view path);

template <typename T>
void ReadConfig(const ConfigJson& j, std::vector<T>& out, std::string_view path) {
  if (!j.is_array())
    configjson::Fail(path, std::string("expected an array, got ") + configjson::KindName(j));
  std::vector<T> values;
  values.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    T value{};
    ReadConfig(j[i], value, configjson::Element(path, i));
    values.push_back(std::move(value));
  }
  out = std::move(values);
}

/// Fixed-size rows ([threshold, value] pairs, the three fever ball counts): exactly N entries.
template <typename T, size_t N>
void ReadConfig(const ConfigJson& j, std::array<T, N>& out, std::string_view path) {
  if (!j.is_array())
    configjson::Fail(path, std::string("expected an array, got ") + configjson::KindName(j));
  if (j.size() != N) {
    configjson::Fail(path,
                     "expected " + std::to_string(N) + " entries, got " + std::to_string(j.size()));
  }
  for (size_t i = 0; i < N; ++i)
    ReadConfig(j[i], out[i], configjson::Element(path, i));
}

template <typename T>
void ReadConfig(const ConfigJson& j, std::optional<T>& out, std::string_view path) {
  T value{};
  ReadConfig(j, value, path);
  out = std::move(value);
}

template <typename T>
void ReadConfig(const ConfigJson& j, std::map<std::string, T>& out, std::string_view path) {
  configjson::RequireObject(j, path);
  std::map<std::string, T> values;
  for (auto it = j.begin(); it != j.end(); ++it) {
    T value{};
    ReadConfig(it.value(), value, configjson::Member(path, it.key()));
    values.insert_or_assign(it.key(), std::move(value));
  }
  out = std::move(values);
}

/// The member `key` of the object `obj`. Absent, or null for a non-number, keeps `out` (the
/// field's default); null for a number is an error, as is any value of the wrong type.
template <typename T>
void ReadMember(const ConfigJson& obj, std::string_view key, T& out, std::string_view path) {
  auto it = obj.find(key);
  if (it == obj.end()) return;
  if (it->is_null() && !std::is_arithmetic_v<T>) return;
  ReadConfig(*it, out, configjson::Member(path, key));
}

/// As ReadMember, but an absent or null member is an error.
template <typename T>
void ReadRequiredMember(const ConfigJson& obj, std::string_view key, T& out,
                        std::string_view path) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) {
    configjson::Fail(configjson::Member(path, key), "missing");
  }
  ReadConfig(*it, out, configjson::Member(path, key));
}

// Writing (--print-config, tests, the off-device A/B content).
inline ConfigJson WriteConfig(int32_t v) {
  return v;
}
inline ConfigJson WriteConfig(int64_t v) {
  return v;
}
inline ConfigJson WriteConfig(double v) {
  return v;
}
inline ConfigJson WriteConfig(float v) {
  return static_cast<double>(v);
}
inline ConfigJson WriteConfig(bool v) {
  return v;
}
inline ConfigJson WriteConfig(const std::string& v) {
  return v;
}

template <typename T>
ConfigJson WriteConfig(const std::vector<T>& values);
template <typename T, size_t N>
ConfigJson WriteConfig(const std::array<T, N>& values);
template <typename T>
ConfigJson WriteConfig(const std::map<std::string, T>& values);

template <typename T>
ConfigJson WriteConfig(const std::vector<T>& values) {
  ConfigJson out = ConfigJson::array();
  for (const T& v : values)
    out.push_back(WriteConfig(v));
  return out;
}

template <typename T, size_t N>
ConfigJson WriteConfig(const std::array<T, N>& values) {
  ConfigJson out = ConfigJson::array();
  for (const T& v : values)
    out.push_back(WriteConfig(v));
  return out;
}

template <typename T>
ConfigJson WriteConfig(const std::map<std::string, T>& values) {
  ConfigJson out = ConfigJson::object();
  for (const auto& [key, v] : values)
    out[key] = WriteConfig(v);
  return out;
}

/// Adds `key` unless the value is an absent optional (absent members stay absent).
template <typename T>
void WriteMember(ConfigJson& obj, std::string_view key, const T& value) {
  obj[std::string(key)] = WriteConfig(value);
}
template <typename T>
void WriteMember(ConfigJson& obj, std::string_view key, const std::optional<T>& value) {
  if (value) obj[std::string(key)] = WriteConfig(*value);
}

namespace configjson {

/// Marks a field in a VisitFields list that a text must contain (absent or null fails).
struct Required {};
inline constexpr Required kRequired{};

/// Reads each listed field as a member of `obj` (ReadMember, or ReadRequiredMember).
struct FieldReader {
  const ConfigJson& obj;
  std::string_view path;
  template <typename F>
  void operator()(const char* key, F& field) const {
    ReadMember(obj, key, field, path);
  }
  template <typename F>
  void operator()(const char* key, F& field, Required) const {
    ReadRequiredMember(obj, key, field, path);
  }
};

/// Writes each listed field as a member of `obj`, in list order.
struct FieldWriter {
  ConfigJson& obj;
  template <typename F>
  void operator()(const char* key, const F& field, Required = {}) const {
    WriteMember(obj, key, field);
  }
};

}  // namespace configjson

/// A tuning struct with a VisitFields list: an object whose listed members are read strictly
/// (missing ones keep the struct's defaults unless marked required; unknown ones are ignored).
template <typename T>
requires record_json::Record<T>
void ReadConfig(const ConfigJson& j, T& out, std::string_view path) {
  configjson::RequireObject(j, path);
  VisitFields(configjson::FieldReader{j, path}, out);
}

/// The object of a tuning struct's listed members; an absent optional member stays absent.
template <typename T>
requires record_json::Record<T> ConfigJson WriteConfig(const T& value) {
  ConfigJson out = ConfigJson::object();
  VisitFields(configjson::FieldWriter{out}, value);
  return out;
}

}  // namespace hd

namespace hd {

/// Parses `text` as one JSON value. False with `error` set when it is not JSON.
bool ParseConfigJson(std::string_view text, ConfigJson& out, std::string& error);

/// Parses and strictly decodes `text` into a T (which starts from its defaults). nullopt with
/// `error` set ("not JSON: ...", "goldBallRatios[1]: expected a number, got string").
template <typename T>
std::optional<T> DecodeConfigText(std::string_view text, std::string& error) {
  ConfigJson j;
  if (!ParseConfigJson(text, j, error)) return std::nullopt;
  try {
    T value{};
    ReadConfig(j, value, "");
    return value;
  } catch (const ConfigDecodeError& e) {
    error = e.what();
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
  }
  return std::nullopt;
}

}  // namespace hd
