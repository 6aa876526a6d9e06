// SPDX-License-Identifier: MIT
#pragma once

// JSON form of saved records. A record lists its fields once, with a free function found
// by argument-dependent lookup:
//
//   template <class V, class Self>
//     requires std::same_as<std::remove_const_t<Self>, GameData>
//   void VisitFields(V&& visit, Self& self) {
//     visit("installDays", self.installDays);
//     ...
//   }
//
// and gets both directions from it. Writing puts the fields in that order under their names;
// integer map keys become strings ({"101": 3}). Reading is strict about types, because a
// record that decodes "mostly" would silently lose the player's state: a number where a bool
// belongs, a fraction or an out-of-range value in an integer field, a non-integer map key all
// fail the whole record. Missing fields keep the record's defaults, unknown fields are
// ignored, and null in a text, list, map or nested-record field keeps the default too (older
// saves write absent references as null).

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json_depth.h"

namespace hd::record_json {

using ReadJson = nlohmann::json;
/// Keeps the declared field order in what is written.
using WriteJson = nlohmann::ordered_json;

namespace detail {

struct FieldProbe {
  template <class F>
  void operator()(const char*, F&) const {}
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <class>
inline constexpr bool kAlwaysFalse = false;

}  // namespace detail

template <class T>
concept Record = std::is_class_v<T> && requires(T& t) {
  VisitFields(detail::FieldProbe{}, t);
};

template <class T>
concept Integer = std::is_integral_v<T> && !std::same_as<T, bool>;

/// Types whose JSON null means "not set" rather than a broken value.
template <class T>
inline constexpr bool kNullKeepsDefault =
    std::same_as<T, std::string> || detail::IsVector<T>::value || detail::IsMap<T>::value ||
    Record<T>;

// ---------------------------------------------------------------------------------------
// Writing

/// The JSON document of `value`. Saves write its text directly (AppendJsonText); the document
/// is the reference that text is held to.
template <class T>
WriteJson ToJson(const T& value);

template <class K>
std::string MapKeyText(const K& key) {
  if constexpr (std::same_as<K, std::string>) {
    return key;
  } else {
    static_assert(Integer<K>, "map keys are texts or integers");
    return std::to_string(key);
  }
}

template <class T>
WriteJson ToJson(const T& value) {
  if constexpr (std::same_as<T, bool> || Integer<T> || std::is_floating_point_v<T> ||
                std::same_as<T, std::string>) {
    return WriteJson(value);
  } else if constexpr (detail::IsVector<T>::value) {
    WriteJson array = WriteJson::array();
    for (const auto& element : value)
      array.push_back(ToJson(element));
    return array;
  } else if constexpr (detail::IsMap<T>::value) {
    WriteJson object = WriteJson::object();
    for (const auto& [key, element] : value)
      object[MapKeyText(key)] = ToJson(element);
    return object;
  } else if constexpr (Record<T>) {
    WriteJson object = WriteJson::object();
    VisitFields([&object](const char* name, const auto& field) { object[name] = ToJson(field); },
                value);
    return object;
  } else {
    static_assert(detail::kAlwaysFalse<T>, "no JSON form for this type");
  }
}

namespace detail {

// Texts made only of printable ASCII without quote or backslash are written as they are; any
// other text goes through the library's serializer, which escapes it and writes bytes that
// are not UTF-8 as U+FFFD (inputs are checked where they enter; this is the last guard).
inline void AppendText(std::string& out, std::string_view text) {
  bool plain = true;
  for (const char c : text) {
    if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
      plain = false;
      break;
    }
  }
  if (!plain) {
    out +=
        WriteJson(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

}  // namespace detail

/// Appends the compact JSON text of `value`: the same bytes as dumping ToJson(value), without
/// building the document first (records are written on every save).
template <class T>
void AppendJsonText(std::string& out, const T& value) {
  if constexpr (std::same_as<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (Integer<T>) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
  } else if constexpr (std::is_floating_point_v<T>) {
    out += WriteJson(value).dump();  // the library's shortest round-trip form
  } else if constexpr (std::same_as<T, std::string>) {
    detail::AppendText(out, value);
  } else if constexpr (detail::IsVector<T>::value) {
    out += '[';
    bool first = true;
    for (const auto& element : value) {
      if (!first) out += ',';
      first = false;
      AppendJsonText(out, element);
    }
    out += ']';
  } else if constexpr (detail::IsMap<T>::value) {
    out += '{';
    bool first = true;
    for (const auto& [key, element] : value) {
      if (!first) out += ',';
      first = false;
      detail::AppendText(out, MapKeyText(key));
      out += ':';
      AppendJsonText(out, element);
    }
    out += '}';
  } else if constexpr (Record<T>) {
    out += '{';
    bool first = true;
    VisitFields(
        [&out, &first](const char* name, const auto& field) {
          if (!first) out += ',';
          first = false;
          detail::AppendText(out, name);
          out += ':';
          AppendJsonText(out, field);
        },
        value);
    out += '}';
  } else {
    static_assert(detail::kAlwaysFalse<T>, "no JSON form for this type");
  }
}

/// The record's JSON text, compact.
template <Record T>
std::string ToJsonText(const T& record) {
  std::string text;
  text.reserve(512);
  AppendJsonText(text, record);
  return text;
}

// ---------------------------------------------------------------------------------------
// Reading. Every Read returns false with `error` set; `out` may then be half filled, so
// callers read into a scratch value.

template <class T>
bool Read(const ReadJson& json, T& out, std::string& error);

inline bool Fail(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

inline std::string Expected(const char* what, const ReadJson& json) {
  return std::string("expected ") + what + ", found " + json.type_name();
}

template <Integer T>
bool ReadInteger(const ReadJson& json, T& out, std::string& error) {
  if (json.is_number_unsigned()) {
    const auto v = json.get<uint64_t>();
    if (!std::in_range<T>(v)) return Fail(error, "integer " + std::to_string(v) + " out of range");
    out = static_cast<T>(v);
    return true;
  }
  if (json.is_number_integer()) {
    const auto v = json.get<int64_t>();
    if (!std::in_range<T>(v)) return Fail(error, "integer " + std::to_string(v) + " out of range");
    out = static_cast<T>(v);
    return true;
  }
  if (json.is_number_float()) {
    // 3.0 is the same JSON number as 3; 2.5 has no integer value.
    const double v = json.get<double>();
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    const double high = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    if (!std::isfinite(v) || std::trunc(v) != v || v < low || v >= high) {
      return Fail(error, "number " + json.dump() + " is not an integer in range");
    }
    out = static_cast<T>(v);
    return true;
  }
  error = Expected("an integer", json);
  return false;
}

template <class K>
bool ReadMapKey(const std::string& text, K& key, std::string& error) {
  if constexpr (std::same_as<K, std::string>) {
    key = text;
    return true;
  } else {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, key);
    if (ec != std::errc{} || ptr != end || text.empty()) {
      error = "map key \"" + text + "\" is not an integer in range";
      return false;
    }
    return true;
  }
}

template <class T>
bool Read(const ReadJson& json, T& out, std::string& error) {
  if constexpr (kNullKeepsDefault<T>) {
    if (json.is_null()) return true;
  }
  if constexpr (std::same_as<T, bool>) {
    if (!json.is_boolean()) return Fail(error, Expected("true or false", json));
    out = json.get<bool>();
    return true;
  } else if constexpr (Integer<T>) {
    return ReadInteger(json, out, error);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!json.is_number()) return Fail(error, Expected("a number", json));
    out = json.get<T>();
    return true;
  } else if constexpr (std::same_as<T, std::string>) {
    if (!json.is_string()) return Fail(error, Expected("a text", json));
    out = json.get_ref<const std::string&>();
    return true;
  } else if constexpr (detail::IsVector<T>::value) {
    if (!json.is_array()) return Fail(error, Expected("an array", json));
    T result;
    result.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
      typename T::value_type element{};
      if (!Read(json[i], element, error)) {
        error = "element " + std::to_string(i) + ": " + error;
        return false;
      }
      result.push_back(std::move(element));
    }
    out = std::move(result);
    return true;
  } else if constexpr (detail::IsMap<T>::value) {
    if (!json.is_object()) return Fail(error, Expected("an object", json));
    T result;
    for (const auto& [keyText, value] : json.items()) {
      typename T::key_type key{};
      if (!ReadMapKey(keyText, key, error)) return false;
      typename T::mapped_type element{};
      if (!Read(value, element, error)) {
        error = "key \"" + keyText + "\": " + error;
        return false;
      }
      result.insert_or_assign(std::move(key), std::move(element));
    }
    out = std::move(result);
    return true;
  } else if constexpr (Record<T>) {
    if (!json.is_object()) return Fail(error, Expected("an object", json));
    bool ok = true;
    VisitFields(
        [&](const char* name, auto& field) {
          if (!ok) return;
          auto it = json.find(name);
          if (it == json.end()) return;  // missing: keep the default
          if (!Read(*it, field, error)) {
            error = std::string("field \"") + name + "\": " + error;
            ok = false;
          }
        },
        out);
    return ok;
  } else {
    static_assert(detail::kAlwaysFalse<T>, "no JSON form for this type");
  }
}

/// Decodes JSON text into `record`. On failure `record` is left unchanged and the reason is
/// returned; on success returns nullopt.
template <Record T>
std::optional<std::string> FromJsonText(std::string_view text, T& record) {
  if (auto deep = JsonDepthProblem(text)) return "not accepted: " + *deep;
  ReadJson json;
  try {
    json = ReadJson::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return std::string("not valid JSON (") + e.what() + ")";
  }
  if (!json.is_object()) return std::string("not a JSON object but ") + json.type_name();
  T scratch{};
  std::string error;
  if (!Read(json, scratch, error)) return error;
  record = std::move(scratch);
  return std::nullopt;
}

}  // namespace hd::record_json
