// SPDX-License-Identifier: MIT
#include "sdk/sdk_callbacks.h"

#include <exception>
#include <sstream>
#include <thread>

#include "platform/log.h"
#include "sdk/loom.h"
#include "sdk/sdk_mgr.h"

namespace hd {
namespace {

// Brings SDK events from the SDK's own threads to the main thread, where the listeners in SdkMgr
// hear them. An advert event passes a position check, is logged, and is queued on Loom with its
// type; when that entry runs, Deliver settles the stored completion and then posts to the
// listeners. The A/B and network-time callbacks queue their posts the same way, while a network
// result goes straight to the action given at construction. The advert methods called by the SDK
// read only the constant position, so the completion state stays on the main thread.
std::string ThreadText() {
  std::ostringstream out;
  out << std::this_thread::get_id();
  return out.str();
}

}  // namespace

// Both values are replaced together because the object is reused. A completion still pending from
// an earlier advert is dropped without being run.
void SdkAdAndroidCallbackImp::SetCompletion(std::function<void()> completion, bool isReward) {
  _completion = std::move(completion);
  _isReward = isReward;
}

void SdkAdAndroidCallbackImp::OnRewarded(int32_t position) {
  if (position != _position) return;
  SdkMgr::Log("OnRewarded," + std::to_string(position));
  Queue(AdType::AdReward);
}

void SdkAdAndroidCallbackImp::OnAdClosed(int32_t position) {
  if (position != _position) return;
  SdkMgr::Log("OnAdClosed," + std::to_string(position) + "--thread:" + ThreadText());
  Queue(AdType::AdClose);
}

void SdkAdAndroidCallbackImp::OnAdFail(int32_t position) {
  if (position != _position) return;
  SdkMgr::Log("OnAdFail," + std::to_string(position) + "--thread:" + ThreadText());
  Queue(AdType::AdFail);
}

void SdkAdAndroidCallbackImp::OnAdClick(int32_t position) {
  if (position != _position) return;
  SdkMgr::Log("OnAdClick," + std::to_string(position) + "--thread:" + ThreadText());
  Queue(AdType::AdClick);
}

void SdkAdAndroidCallbackImp::OnAdShow(int32_t position) {
  if (position != _position) return;
  SdkMgr::Log("OnAdShow," + std::to_string(position) + "--thread:" + ThreadText());
  Queue(AdType::AdShow);
}

// The object must be owned by a shared_ptr; otherwise weak_from_this is empty and the event is
// dropped when its turn comes.
void SdkAdAndroidCallbackImp::Queue(AdType type) {
  // Each notification carries its own type, so two events before the next frame are both
  // delivered, in arrival order. A weak reference: the object may be gone by then.
  Loom::Instance().QueueOnMainThread([self = weak_from_this(), type] {
    if (auto callback = self.lock()) callback->Deliver(type);
  });
}

void SdkAdAndroidCallbackImp::Deliver(AdType type) {
  // For a rewarded advert, AdReward runs the completion and the later AdClose finds none left. If
  // only AdClose arrives, the completion is discarded unrun, so closing early pays nothing. AdShow
  // and AdClick leave it pending.
  const bool runs =
      (type == AdType::AdReward && _isReward) || (type == AdType::AdClose && !_isReward);
  if (type == AdType::AdReward || type == AdType::AdClose || type == AdType::AdFail) {
    // Cleared before running, so a completion that starts another advert keeps the new one.
    std::function<void()> completion = std::move(_completion);
    // A moved-from std::function has an unspecified state, and HasCompletion relies on this one
    // being empty.
    _completion = nullptr;
    if (runs && completion) {
      // The listeners still hear of the event when the completion fails.
      try {
        completion();
      } catch (const std::exception& e) {
        log::Error("SdkManager_Game--advert completion failed: " + std::string(e.what()));
      } catch (...) {
        log::Error("SdkManager_Game--advert completion failed: unknown exception");
      }
    }
  }
  SdkMgr::Instance().PostAdListener(_position, type);
}

void SdkAbAndroidCallbackImp::OnAbSuccess(const std::string& abName, bool isCache) {
  if (abName != _abName) return;
  Loom::Instance().QueueOnMainThread(
      [abName, isCache] { SdkMgr::Instance().PostAbListener(abName, isCache); });
}

void SdkNetAndroidCallbackImp::OnNetGet(bool isSucess, const std::string& content) {
  SdkMgr::Log("OnNetGet:" + content + "--isSucess:" + (isSucess ? "True" : "False"));
  if (!_action) return;
  // The action and content are copied into the queued entry, so neither this object nor the SDK's
  // string has to outlive the call.
  Loom::Instance().QueueOnMainThread(
      [action = _action, isSucess, content] { action(isSucess, content); });
}

void SdkNtpAndroidCallbackImp::OnNtpGet() {
  Loom::Instance().QueueOnMainThread([] { SdkMgr::Instance().PostNtpListener(); });
}

}  // namespace hd
