// SPDX-License-Identifier: MIT
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace hd {

/// Sends analytics events: a channel (512 or 513), a name, up to two short values (ebk1,
/// ebk2; absent is not the same as "") and extra pairs in insertion order. Events are fire and
/// forget. Subclasses deliver them (DoSdkTrackEvent). Main thread only.
///
/// Extra values may be texts, integers, floating-point numbers or booleans; any other type
/// cannot be turned into text: that pair is logged under "StatisticsHelper" and skipped, and
/// the event still goes out.
class BaseStatisticsHelper {
 public:
  /// Extra pairs before conversion, in insertion order.
  using ObjectMap = std::vector<std::pair<std::string, std::any>>;
  /// Extra pairs as delivered, in insertion order.
  using TextMap = std::vector<std::pair<std::string, std::string>>;
  using Value = std::optional<std::string>;

  /// Builds the extra pairs of one event. Adding a key twice is a caller error: logged, the
  /// first value kept.
  class EventArg {
   public:
    template <typename T>
    EventArg& addKey1(T v) {
      return add("eb_key1", std::move(v));
    }
    template <typename T>
    EventArg& addKey2(T v) {
      return add("eb_key2", std::move(v));
    }
    /// Texts (including literals) are stored as std::string, anything else as it is.
    template <typename T>
    EventArg& add(std::string key, T v) {
      if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return addAny(std::move(key), std::any(std::string(std::string_view(v))));
      } else if constexpr (std::is_same_v<T, std::any>) {
        return addAny(std::move(key), std::move(v));
      } else {
        return addAny(std::move(key), std::any(std::move(v)));
      }
    }
    EventArg& total() { return *this; }

    ObjectMap map;

   private:
    EventArg& addAny(std::string key, std::any v);
  };

  virtual ~BaseStatisticsHelper() = default;

  /// Converts `expands` to texts and hands the event to DoSdkTrackEvent.
  void trackEvent(int32_t type, const std::string& eventName, Value ebk1, Value ebk2,
                  const ObjectMap* expands);

  // Channel 512.
  void trackEvent512(const std::string& eventName);
  void trackEvent512(const std::string& eventName, int64_t ebk1);
  void trackEvent512(const std::string& eventName, int64_t ebk1, int64_t ebk2);
  void trackEvent512(const std::string& eventName, std::string ebk1);
  void trackEvent512(const std::string& eventName, std::string ebk1, std::string ebk2);
  void trackEvent512(const std::string& eventName, std::string ebk1, std::string ebk2,
                     const ObjectMap& expands);
  void trackEvent512(const std::string& eventName, int32_t ebk1);
  void trackEvent512(const std::string& eventName, int32_t ebk1, int32_t ebk2);
  void trackEvent512(const std::string& eventName, int32_t ebk1, const EventArg& arg);
  void trackEvent512(const std::string& eventName, const EventArg& arg);
  void trackEvent512(const std::string& eventName, int32_t ebk1, int32_t ebk2, const EventArg& arg);

  // Channel 513.
  void trackEvent513(const std::string& eventName);
  void trackEvent513(const std::string& eventName, std::string ebk1);
  void trackEvent513(const std::string& eventName, std::string ebk1, std::string ebk2);
  void trackEvent513(const std::string& eventName, std::string ebk1, const ObjectMap& expands);
  void trackEvent513(const std::string& eventName, std::string ebk1, std::string ebk2,
                     const ObjectMap& expands);
  void trackEvent513(const std::string& eventName, int32_t ebk1);
  void trackEvent513(const std::string& eventName, int32_t ebk1, int32_t ebk2);
  void trackEvent513(const std::string& eventName, int32_t ebk1, int32_t ebk2,
                     const ObjectMap& expands);
  void trackEvent513(const std::string& eventName, int32_t ebk1, const ObjectMap& expands);
  void trackEvent513(const std::string& eventName, const EventArg& arg);

  /// The text form of an extra value, or nullopt when its type has none.
  static std::optional<std::string> ValueToText(const std::any& value);

 protected:
  /// Delivers one converted event. `expands` is null when the event has no extra pairs.
  virtual void DoSdkTrackEvent(int32_t type, const std::string& eventName, const Value& ebk1,
                               const Value& ebk2, const TextMap* expands) = 0;
};

}  // namespace hd
