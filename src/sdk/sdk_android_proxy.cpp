// SPDX-License-Identifier: MIT
#include "sdk/sdk_android_proxy.h"

#include "platform/log.h"

namespace hd {
namespace {

// A missing bean becomes empty text, so the bridge gets a string in either case and needs no null
// check.
std::string BeanText(const SdkStaticsBean* staticsBean) {
  return staticsBean != nullptr ? staticsBean->Convert2String() : std::string();
}

}  // namespace

SdkAndroidProxy::SdkAndroidProxy(std::unique_ptr<IAndroidSdkBridge> bridge)
    : _bridge(std::move(bridge)) {}

// Looking up a new position inserts a null pointer, and the reference lets the next line fill that
// same entry. Later calls for the position return the same object, so a completion set on it is
// seen by whichever side already holds it.
std::shared_ptr<SdkAdAndroidCallbackImp> SdkAndroidProxy::AdCallback(int32_t position) {
  auto& callback = _adCallbacks[position];
  if (!callback) callback = std::make_shared<SdkAdAndroidCallbackImp>(position);
  return callback;
}

// `SetCompletion` is called in both cases: with no advert cached it passes null, and the caller's
// function is dropped without being run. The cache is asked at this moment, before the bridge is
// told to show anything.
std::shared_ptr<SdkAdAndroidCallbackImp> SdkAndroidProxy::PrepareShow(
    int32_t position, std::function<void()> sdkCallback) {
  auto callback = AdCallback(position);
  // Without a cached advert nothing will be shown, so the caller's completion must not wait for
  // a close that may still arrive from an earlier advert.
  callback->SetCompletion(HadCache(position) ? std::move(sdkCallback) : nullptr, false);
  return callback;
}

// Unlike `PrepareShow`, this does not ask for the cache, so the completion is attached even when
// no advert is ready. The flag passed to `SetCompletion` is true here and false there.
std::shared_ptr<SdkAdAndroidCallbackImp> SdkAndroidProxy::PrepareReward(
    int32_t position, std::function<void()> sdkCallback) {
  auto callback = AdCallback(position);
  callback->SetCompletion(std::move(sdkCallback), true);
  return callback;
}

bool SdkAndroidProxy::ShowOpenAd(int32_t position, const SdkStaticsBean* staticsBean,
                                 std::function<void()> sdkCallback) {
  // The completion is attached before the bridge is called, because the advert's reports may
  // arrive as soon as Java has the callback. The other show methods keep the same order.
  auto callback = PrepareShow(position, std::move(sdkCallback));
  return _bridge->ShowOpenAd(position, BeanText(staticsBean), callback);
}

bool SdkAndroidProxy::ShowAd(int32_t position, const SdkStaticsBean* staticsBean,
                             std::function<void()> sdkCallback) {
  auto callback = PrepareShow(position, std::move(sdkCallback));
  return _bridge->ShowAd(position, BeanText(staticsBean), callback);
}

bool SdkAndroidProxy::Load2ShowAd(int32_t position, const SdkStaticsBean* staticsBean,
                                  std::function<void()> sdkCallback) {
  auto callback = PrepareShow(position, std::move(sdkCallback));
  return _bridge->Load2ShowAd(position, BeanText(staticsBean), callback);
}

void SdkAndroidProxy::Load2ShowRewardAd(int32_t position, const SdkStaticsBean* staticsBean,
                                        std::function<void()> sdkCallback) {
  // There is no result to return here, so the callback object is the caller's only way to learn
  // how the advert went.
  auto callback = PrepareReward(position, std::move(sdkCallback));
  _bridge->Load2ShowRewardAd(position, BeanText(staticsBean), callback);
}

bool SdkAndroidProxy::ShowRewardAd(int32_t position, const SdkStaticsBean* staticsBean,
                                   std::function<void()> sdkCallback) {
  // A false result does not detach the completion: it stays on the position's callback object.
  auto callback = PrepareReward(position, std::move(sdkCallback));
  return _bridge->ShowRewardAd(position, BeanText(staticsBean), callback);
}

void SdkAndroidProxy::AdPageShow(int32_t position, const SdkStaticsBean* staticsBean) {
  _bridge->AdPageShow(position, BeanText(staticsBean));
}

void SdkAndroidProxy::AdPageClick(int32_t position, const SdkStaticsBean* staticsBean) {
  _bridge->AdPageClick(position, BeanText(staticsBean));
}

void SdkAndroidProxy::OnGameInit() {
  // A failed bind is logged but does not stop the start: the call below still goes to the bridge,
  // which over JNI then does nothing. The game runs on with the bridge's failure values.
  if (!_bridge->Bind()) log::Error("SdkAndroidProxy: the Java SDK object is not available");
  _bridge->OnGameInit();
}

// The two optional values and the extra pairs are folded into one text, because the bridge takes
// only an event name and a payload. `Statics513` builds its payload in the same way and differs
// only in the bridge method it calls.
void SdkAndroidProxy::Statics512(const std::string& eventName, std::optional<std::string_view> ebk1,
                                 std::optional<std::string_view> ebk2, const StaticsMap* expands) {
  _bridge->Statics512(eventName, SdkStaticsBean::Convert2StaticsString(ebk1, ebk2, expands));
}

void SdkAndroidProxy::Statics513(const std::string& eventName, std::optional<std::string_view> ebk1,
                                 std::optional<std::string_view> ebk2, const StaticsMap* expands) {
  _bridge->Statics513(eventName, SdkStaticsBean::Convert2StaticsString(ebk1, ebk2, expands));
}

// The payload uses the same text format as the statistics events, with the extra pairs as its only
// input from the caller. The callback is moved on to the bridge, and the proxy keeps no reference
// to it.
void SdkAndroidProxy::PostRequest(const std::string& url, const StaticsMap* expands,
                                  std::shared_ptr<ISdkNetCallback> action) {
  _bridge->PostRequest(url, SdkStaticsBean::Convert2StaticsString("", "", expands),
                       std::move(action));
}

}  // namespace hd
