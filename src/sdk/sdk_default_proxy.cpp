// SPDX-License-Identifier: MIT
#include "sdk/sdk_default_proxy.h"

#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/base64.h"
#include "platform/device_clock.h"
#include "platform/log.h"

namespace hd {
namespace {

SdkDefaultProxy::StaticsSink& StaticsSinkSlot() {
  static SdkDefaultProxy::StaticsSink sink;
  return sink;
}

// The shipped tuning document is the default A/B content: off-device every player gets the
// document the build ships.
std::optional<std::string> ReadShippedTuning() {
  return Assets::ReadText("jsonmeta/game_core_config.json");
}

SdkDefaultProxy::AdStage& AdStageSlot() {
  static SdkDefaultProxy::AdStage stage;
  return stage;
}

/// An advert off the phone: on the stage when one is installed, else done at once.
void RunCompletion(const std::function<void()>& sdkCallback, bool rewarded) {
  if (const SdkDefaultProxy::AdStage& stage = AdStageSlot()) {
    stage(rewarded, sdkCallback);
    return;
  }
  if (sdkCallback) sdkCallback();
}

/// What never shows an advert (the open advert, a cached interstitial check).
void RunCompletion(const std::function<void()>& sdkCallback) {
  if (sdkCallback) sdkCallback();
}

}  // namespace

SdkDefaultProxy::SdkDefaultProxy(TuningSource tuningSource)
    : _tuningSource(tuningSource ? std::move(tuningSource) : TuningSource(ReadShippedTuning)) {}

void SdkDefaultProxy::SetAdStage(AdStage stage) {
  AdStageSlot() = std::move(stage);
}

void SdkDefaultProxy::SetStaticsSink(StaticsSink sink) {
  StaticsSinkSlot() = std::move(sink);
}

std::string SdkDefaultProxy::BuildDefaultAbContent(std::string_view tuningText) {
  nlohmann::ordered_json content;
  content["game_gold_switch"] = s_moneySwitch ? 1 : 0;
  content["lucky_gold_switch"] = 1;
  content["fun_rate_switch"] = 1;
  content["lucky_gift_state"] = 1;
  content["audit_mode_switch"] = 2;
  content["skin_star_switch"] = 120;
  content["numerical_version"] = base64::Encode(tuningText);
  content["show_add_redeem"] = 1;
  return content.dump();
}

bool SdkDefaultProxy::ShowOpenAd(int32_t, const SdkStaticsBean*,
                                 std::function<void()> sdkCallback) {
  RunCompletion(sdkCallback);
  return false;
}

bool SdkDefaultProxy::ShowAd(int32_t, const SdkStaticsBean*, std::function<void()> sdkCallback) {
  RunCompletion(sdkCallback);
  return false;
}

bool SdkDefaultProxy::Load2ShowAd(int32_t, const SdkStaticsBean*,
                                  std::function<void()> sdkCallback) {
  RunCompletion(sdkCallback, false);
  return true;
}

void SdkDefaultProxy::Load2ShowRewardAd(int32_t, const SdkStaticsBean*,
                                        std::function<void()> sdkCallback) {
  RunCompletion(sdkCallback, true);
}

bool SdkDefaultProxy::ShowRewardAd(int32_t, const SdkStaticsBean*,
                                   std::function<void()> sdkCallback) {
  RunCompletion(sdkCallback, true);
  return true;
}

std::string SdkDefaultProxy::GetAbContent(const std::string&) {
  if (!_abContent) {
    // Without the shipped document the version member stays empty (Base64 of nothing), which
    // the tuning update treats as "nothing delivered".
    _abContent = BuildDefaultAbContent(_tuningSource().value_or(std::string()));
  }
  return *_abContent;
}

int64_t SdkDefaultProxy::GetCurrentNtpTime() {
  return DeviceClock::NowMilliseconds();
}

void SdkDefaultProxy::AddNtpListener(std::shared_ptr<ISdkNtpCallback> action) {
  if (action) action->OnNtpGet();
}

void SdkDefaultProxy::Statics512(const std::string& eventName, std::optional<std::string_view> ebk1,
                                 std::optional<std::string_view> ebk2, const StaticsMap* expands) {
  Statics(512, eventName, ebk1, ebk2, expands);
}

void SdkDefaultProxy::Statics513(const std::string& eventName, std::optional<std::string_view> ebk1,
                                 std::optional<std::string_view> ebk2, const StaticsMap* expands) {
  Statics(513, eventName, ebk1, ebk2, expands);
}

void SdkDefaultProxy::Statics(int32_t channel, const std::string& eventName,
                              std::optional<std::string_view> ebk1,
                              std::optional<std::string_view> ebk2, const StaticsMap* expands) {
  const StaticsSink& sink = StaticsSinkSlot();
  if (!sink) return;
  const std::string payload = SdkStaticsBean::Convert2StaticsString(ebk1, ebk2, expands);
  // Analytics never fail visibly: a sink that throws loses this event only.
  try {
    sink(SdkStaticsEvent{channel, eventName, ebk1, ebk2, expands, payload});
  } catch (const std::exception& e) {
    log::Error(std::string("SdkDefaultProxy: statics sink failed: ") + e.what());
  }
}

}  // namespace hd
