// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sdk/sdk_types.h"

namespace hd {

// The callback interfaces the game hands to the SDK. The SDK calls them on its own threads:
// an implementation only records what arrived and queues the real work on `Loom`.

/// Advert events for one position.
class ISdkAdCallback {
 public:
  virtual ~ISdkAdCallback() = default;
  virtual void OnRewarded(int32_t position) = 0;
  virtual void OnAdClosed(int32_t position) = 0;
  virtual void OnAdFail(int32_t position) = 0;
  virtual void OnAdClick(int32_t position) = 0;
  virtual void OnAdShow(int32_t position) = 0;
};

/// An A/B group's content arrived or changed.
class ISdkAbCallback {
 public:
  virtual ~ISdkAbCallback() = default;
  virtual void OnAbSuccess(const std::string& abName, bool isCache) = 0;
};

/// A network post finished.
class ISdkNetCallback {
 public:
  virtual ~ISdkNetCallback() = default;
  virtual void OnNetGet(bool isSucess, const std::string& content) = 0;
};

/// The network time became available.
class ISdkNtpCallback {
 public:
  virtual ~ISdkNtpCallback() = default;
  virtual void OnNtpGet() = 0;
};

/// The advert callback object of one position, created on first use and reused by every advert
/// call for that position. Each call sets a one-shot completion action (or none) and whether it
/// serves a rewarded advert; the SDK's events for that position are queued to the main thread
/// with their own `AdType`, where the completion runs (on `AdReward` for a rewarded advert, on
/// `AdClose` otherwise) at most once and every event reaches `SdkMgr::PostAdListener`.
class SdkAdAndroidCallbackImp final : public ISdkAdCallback,
                                      public std::enable_shared_from_this<SdkAdAndroidCallbackImp> {
 public:
  explicit SdkAdAndroidCallbackImp(int32_t position) : _position(position) {}

  int32_t position() const { return _position; }

  /// Main thread. Replaces the pending completion (an empty one clears it).
  void SetCompletion(std::function<void()> completion, bool isReward);
  bool HasCompletion() const { return static_cast<bool>(_completion); }
  bool isReward() const { return _isReward; }

  // SDK threads: events for another position are ignored.
  void OnRewarded(int32_t position) override;
  void OnAdClosed(int32_t position) override;
  void OnAdFail(int32_t position) override;
  void OnAdClick(int32_t position) override;
  void OnAdShow(int32_t position) override;

  /// Main thread: what a queued event does when it runs.
  void Deliver(AdType type);

 private:
  void Queue(AdType type);

  const int32_t _position;
  // Main thread only: set by the advert calls, read by Deliver.
  std::function<void()> _completion;
  bool _isReward = false;
};

/// The A/B callback object of one group name; registered once per name by `SdkMgr`.
class SdkAbAndroidCallbackImp final : public ISdkAbCallback {
 public:
  explicit SdkAbAndroidCallbackImp(std::string abName) : _abName(std::move(abName)) {}
  const std::string& abName() const { return _abName; }
  /// SDK thread. Another group's name is ignored; its own queues `SdkMgr::PostAbListener`.
  void OnAbSuccess(const std::string& abName, bool isCache) override;

 private:
  const std::string _abName;
};

/// Carries one network post's result to its action on the main thread.
class SdkNetAndroidCallbackImp final : public ISdkNetCallback {
 public:
  explicit SdkNetAndroidCallbackImp(NetAction action) : _action(std::move(action)) {}
  /// SDK thread. Logs and queues `action(isSucess, content)`.
  void OnNetGet(bool isSucess, const std::string& content) override;

 private:
  const NetAction _action;
};

/// The single network-time callback; queues `SdkMgr::PostNtpListener`.
class SdkNtpAndroidCallbackImp final : public ISdkNtpCallback {
 public:
  void OnNtpGet() override;
};

}  // namespace hd
