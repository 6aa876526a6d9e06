// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/sdk_types.h"

namespace hd {

/// The statistics record that advert calls carry to the SDK. Immutable once built; the pairs are
/// shared with the builder that made it (not copied).
class SdkStaticsBean {
 public:
  class Builder;

  /// "ext_key1," + prefix + ebk1 + "#" (when ebk1 is set), "ext_key2," + ebk2 + "#" (when set),
  /// then "key,value#" for each pair in insertion order. Nothing is escaped.
  std::string Convert2String() const;

  /// The analytics payload: "eb_key1," + ebk1 + "#" and "eb_key2," + ebk2 + "#" for the values
  /// that are non-empty, then "key,value#" for each extra pair. Nothing is escaped; an event
  /// without values gives "".
  static std::string Convert2StaticsString(std::optional<std::string_view> ebk1,
                                           std::optional<std::string_view> ebk2,
                                           const StaticsMap* expands);

  const std::string& prex() const { return _prex; }
  const std::string& ebk1() const { return _ebk1; }
  const std::string& ebk2() const { return _ebk2; }
  const StaticsMap& dictionary() const { return *_dictionary; }

 private:
  std::string _prex;
  std::string _ebk1;
  std::string _ebk2;
  std::shared_ptr<StaticsMap> _dictionary = std::make_shared<StaticsMap>();
};

class SdkStaticsBean::Builder {
 public:
  Builder() = default;
  explicit Builder(std::string prex) : _prex(std::move(prex)) {}

  Builder& SetEbk1(std::string ebk1);
  Builder& SetEbk2(std::string ebk2);
  /// Adds a pair. A key that is already present is a caller error: logged, the first value kept.
  Builder& putParam(std::string key, std::string value);
  SdkStaticsBean Build() const;

 private:
  std::string _prex;
  std::string _ebk1;
  std::string _ebk2;
  std::shared_ptr<StaticsMap> _dictionary = std::make_shared<StaticsMap>();
};

}  // namespace hd
