// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace hd {

/// Advert events reported by the SDK, in the SDK's numbering.
enum class AdType : int32_t { AdShow = 0, AdReward = 1, AdClose = 2, AdFail = 3, AdClick = 4 };

/// Advert positions: each names one advert kind to the SDK.
inline constexpr int32_t kOpenAdPosition = 1001;
inline constexpr int32_t kFullAdPosition = 1201;
inline constexpr int32_t kVideoAdPosition = 1401;

/// Extra analytics pairs, kept in insertion order (the payload text is built in that order).
using StaticsMap = std::vector<std::pair<std::string, std::string>>;

/// A listener callback with an identity. Copies share the identity, so a subscriber keeps a copy
/// to remove it later, and adding the same listener twice is detectable (std::function alone
/// cannot be compared).
template <typename Signature>
class SdkAction;

template <typename... Args>
class SdkAction<void(Args...)> {
 public:
  SdkAction() = default;
  template <typename F>
  requires std::is_invocable_v<F&, Args...> &&(!std::is_same_v<std::decay_t<F>, SdkAction>)
      SdkAction(F&& f)  // NOLINT(google-explicit-constructor): lambdas convert like delegates
      : _fn(std::make_shared<const std::function<void(Args...)>>(std::forward<F>(f))) {}

  void operator()(Args... args) const {
    if (_fn && *_fn) (*_fn)(args...);
  }
  explicit operator bool() const { return _fn && *_fn; }
  friend bool operator==(const SdkAction& a, const SdkAction& b) { return a._fn == b._fn; }

 private:
  std::shared_ptr<const std::function<void(Args...)>> _fn;
};

/// An A/B group's value changed; `isCache` when the SDK served its cached copy.
using AbAction = SdkAction<void(bool isCache)>;
/// An advert event for a position.
using AdAction = SdkAction<void(AdType type)>;
/// The network time became available.
using NtpAction = SdkAction<void()>;
/// A network post finished. Runs once, so it needs no identity.
using NetAction = std::function<void(bool isSucess, const std::string& content)>;

}  // namespace hd
