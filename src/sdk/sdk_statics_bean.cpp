// SPDX-License-Identifier: MIT
#include "sdk/sdk_statics_bean.h"

#include <algorithm>

#include "platform/log.h"

namespace hd {
namespace {

// Flattens statistics into text made of "key,value#" pieces, for two sources: a built bean and
// loose event values given straight to the static converter. A Builder gathers the prefix, the two
// values and the extra pairs, and Build hands them to a bean, whose Convert2String does the
// flattening. The two outputs name the leading values differently, "ext_key1" against "eb_key1",
// so they are not interchangeable.
void AppendPair(std::string& out, std::string_view key, std::string_view value) {
  out.append(key);
  out.push_back(',');
  out.append(value);
  out.push_back('#');
}

}  // namespace

std::string SdkStaticsBean::Convert2String() const {
  std::string out;
  // The prefix belongs to ebk1 and is dropped when ebk1 is empty. With prefix "p_", ebk1 "a", ebk2
  // "b" and the pair ("k", "1"), the text is "ext_key1,p_a#ext_key2,b#k,1#".
  if (!_ebk1.empty()) {
    out.append("ext_key1,");
    out.append(_prex);
    out.append(_ebk1);
    out.push_back('#');
  }
  if (!_ebk2.empty()) AppendPair(out, "ext_key2", _ebk2);
  for (const auto& [key, value] : *_dictionary)
    AppendPair(out, key, value);
  return out;
}

std::string SdkStaticsBean::Convert2StaticsString(std::optional<std::string_view> ebk1,
                                                  std::optional<std::string_view> ebk2,
                                                  const StaticsMap* expands) {
  std::string out;
  if (ebk1 && !ebk1->empty()) AppendPair(out, "eb_key1", *ebk1);
  if (ebk2 && !ebk2->empty()) AppendPair(out, "eb_key2", *ebk2);
  if (expands != nullptr) {
    for (const auto& [key, value] : *expands)
      AppendPair(out, key, value);
  }
  return out;
}

SdkStaticsBean::Builder& SdkStaticsBean::Builder::SetEbk1(std::string ebk1) {
  _ebk1 = std::move(ebk1);
  return *this;
}

SdkStaticsBean::Builder& SdkStaticsBean::Builder::SetEbk2(std::string ebk2) {
  _ebk2 = std::move(ebk2);
  return *this;
}

SdkStaticsBean::Builder& SdkStaticsBean::Builder::putParam(std::string key, std::string value) {
  // StaticsMap is a plain vector that accepts duplicates, so the key has to be searched for here,
  // before it is moved into the new pair.
  const bool present = std::any_of(_dictionary->begin(), _dictionary->end(),
                                   [&](const auto& pair) { return pair.first == key; });
  if (present) {
    log::Error("SdkStaticsBean: parameter added twice: " + key);
    return *this;
  }
  _dictionary->emplace_back(std::move(key), std::move(value));
  return *this;
}

SdkStaticsBean SdkStaticsBean::Builder::Build() const {
  SdkStaticsBean bean;
  bean._prex = _prex;
  bean._ebk1 = _ebk1;
  bean._ebk2 = _ebk2;
  bean._dictionary = _dictionary;
  return bean;
}

}  // namespace hd
