// SPDX-License-Identifier: MIT
#include "sdk/sdk_mgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

#include "framework/util.h"
#include "platform/json_depth.h"
#include "platform/log.h"
#include "sdk/sdk_default_proxy.h"

namespace hd {
namespace {

// A listener that throws is logged and the others still run.
template <typename Fn>
void CallListener(std::string_view what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    log::Error(Util::ToLogMessage("SdkMgr", what, "listener failed", e.what()));
  } catch (...) {
    // Reached by a throw of something not derived from std::exception, such as an int, which has
    // no what() to log.
    log::Error(Util::ToLogMessage("SdkMgr", what, "listener failed", "unknown exception"));
  }
}

// Succeeds only when the number fills the whole text: "12" passes, while "12x", " 12" and "+12"
// fail. After a failure, out may already hold the leading digits, 12 for "12x", so callers must go
// by the result.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && ptr == end;
}

// Converts an A/B member to T. Returns an error text when it does not convert.
template <typename T>
std::optional<std::string> ConvertMember(const nlohmann::json& value, T& out) {
  if constexpr (std::is_same_v<T, std::string>) {
    // A member that is not a string comes out as its JSON text: 120 gives "120" and true gives
    // "true".
    out = value.is_string() ? value.get<std::string>() : value.dump();
    return std::nullopt;
  } else if constexpr (std::is_integral_v<T>) {
    if (value.is_number_integer()) {
      const bool isUnsigned = value.is_number_unsigned();
      // Unsigned values are compared as uint64_t, because one above the int64_t maximum could turn
      // negative when read as signed and slip under the upper bound. For int32_t, 3000000000 is
      // refused here instead of wrapping.
      if (isUnsigned ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                     : (value.get<int64_t>() >= std::numeric_limits<T>::min() &&
                        value.get<int64_t>() <= std::numeric_limits<T>::max())) {
        out = static_cast<T>(isUnsigned ? static_cast<int64_t>(value.get<uint64_t>())
                                        : value.get<int64_t>());
        return std::nullopt;
      }
      return "value out of range: " + value.dump();
    }
    if (value.is_number_float()) {
      const double d = value.get<double>();
      // A whole number written with a fraction still counts: 3.0 gives 3, while 2.5 is refused
      // rather than rounded.
      if (std::trunc(d) == d && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
          d <= static_cast<double>(std::numeric_limits<T>::max())) {
        out = static_cast<T>(d);
        return std::nullopt;
      }
      return "not an integer: " + value.dump();
    }
    if (value.is_string() && ParseNumber(value.get_ref<const std::string&>(), out)) {
      return std::nullopt;
    }
    // Booleans, arrays, objects and unreadable text end here, so true is not taken as 1.
    return "not an integer: " + value.dump();
  } else {
    static_assert(std::is_same_v<T, double>);
    if (value.is_number()) {
      out = value.get<double>();
      return std::nullopt;
    }
    if (value.is_string()) {
      const std::string& text = value.get_ref<const std::string&>();
      char* end = nullptr;
      // strtod reports overflow through errno but does not clear an older error, so it is zeroed
      // first; "1e999" then fails. The isfinite test refuses "inf" and "nan", which strtod reads
      // without complaint.
      errno = 0;
      const double d = std::strtod(text.c_str(), &end);
      if (end == text.c_str() + text.size() && errno == 0 && std::isfinite(d)) {
        out = d;
        return std::nullopt;
      }
    }
    return "not a number: " + value.dump();
  }
}

}  // namespace

SdkMgr& SdkMgr::Instance() {
  static SdkMgr instance;
  return instance;
}

// Also called from SDK threads by the callback objects. The message is built before the switch is
// tested, so callers with long texts ask NeedLog first, as the interval filters do.
void SdkMgr::Log(std::string_view message) {
  if (!Instance().NeedLog()) return;
  std::string line = "SdkManager_Game--";
  line.append(message);
  log::Info(line);
}

// Takes effect the next time a proxy is created; an SDK already in use stays. Set it before
// OnGameInit. An empty factory brings back the default proxy.
void SdkMgr::SetProxyFactory(ProxyFactory factory) {
  _proxyFactory = std::move(factory);
}

// Never returns null: a missing factory, or one that yields nothing, ends in SdkDefaultProxy. Sdk
// relies on this when it dereferences the result.
std::unique_ptr<ISdk> SdkMgr::CreateProxy() {
  if (_proxyFactory) {
    if (auto proxy = _proxyFactory()) return proxy;
    log::Error("SdkMgr: the proxy factory gave no SDK; using the default proxy");
  }
#if defined(__ANDROID__)
  // The JNI bridge installs a factory making SdkAndroidProxy; until it exists the phone build
  // runs on the fixed answers too.
  log::Error("SdkMgr: no Android SDK bridge installed; using the default proxy");
#endif
  return std::make_unique<SdkDefaultProxy>();
}

// Replaces any SDK already in place. Callback objects registered with an earlier one are not
// registered again, so listeners belong after this call.
void SdkMgr::OnGameInit() {
  Log("OnGameInit");
  _sdk = CreateProxy();
  _sdk->OnGameInit();
  // Read once here and kept, so Log need not go through the SDK for each message. The "OnGameInit"
  // line above was still subject to the previous value.
  _needLog.store(_sdk->GetLogSwitch(), std::memory_order_relaxed);
}

std::string_view SdkMgr::ProxyName() const {
  // Reads the pointer directly instead of through Sdk, so asking for the name never creates a
  // proxy.
  return _sdk ? _sdk->ProxyName() : "none";
}

// Every forwarding method goes through here. A proxy created by this fallback does not receive
// OnGameInit, and its log switch is not read.
ISdk& SdkMgr::Sdk() {
  if (!_sdk) {
    log::Error("SdkMgr: used before OnGameInit(); call GameTagHelper::CheckInit first");
    _sdk = CreateProxy();
  }
  return *_sdk;
}

void SdkMgr::LoadAd(int32_t position) {
  Log("LoadAd," + std::to_string(position));
  Sdk().LoadAd(position);
}

// False does not mean the completion was dropped: SdkDefaultProxy runs it inside this call and
// still returns false, as it does for ShowAd.
bool SdkMgr::ShowOpenAd(int32_t position, const SdkStaticsBean* staticsBean,
                        std::function<void()> sdkCallback) {
  Log("ShowOpenAd," + std::to_string(position));
  return Sdk().ShowOpenAd(position, staticsBean, std::move(sdkCallback));
}

bool SdkMgr::ShowAd(int32_t position, const SdkStaticsBean* staticsBean,
                    std::function<void()> sdkCallback) {
  Log("ShowAd," + std::to_string(position));
  return Sdk().ShowAd(position, staticsBean, std::move(sdkCallback));
}

// The completion may run before this returns, as with SdkDefaultProxy when no stage is installed,
// so the caller's state must be ready beforehand.
bool SdkMgr::Load2ShowAd(int32_t position, const SdkStaticsBean* staticsBean,
                         std::function<void()> sdkCallback) {
  Log("Load2ShowAd," + std::to_string(position));
  return Sdk().Load2ShowAd(position, staticsBean, std::move(sdkCallback));
}

void SdkMgr::LoadRewardAd(int32_t position) {
  Log("LoadRewardAd," + std::to_string(position));
  Sdk().LoadRewardAd(position);
}

// There is no result to test, so the completion is the only sign given here that the reward was
// earned. A stage set on SdkDefaultProxy never calls it for an advert closed early.
void SdkMgr::Load2ShowRewardAd(int32_t position, const SdkStaticsBean* staticsBean,
                               std::function<void()> sdkCallback) {
  Log("Load2ShowRewardAd," + std::to_string(position));
  Sdk().Load2ShowRewardAd(position, staticsBean, std::move(sdkCallback));
}

// True does not mean the reward was earned: SdkDefaultProxy returns it even while a stage is still
// showing the advert. Pay from the completion, not from the result.
bool SdkMgr::ShowRewardAd(int32_t position, const SdkStaticsBean* staticsBean,
                          std::function<void()> sdkCallback) {
  Log("ShowRewardAd," + std::to_string(position));
  return Sdk().ShowRewardAd(position, staticsBean, std::move(sdkCallback));
}

bool SdkMgr::HadCache(int32_t position) {
  Log("HadCache," + std::to_string(position));
  return Sdk().HadCache(position);
}

void SdkMgr::AdPageShow(int32_t position, const SdkStaticsBean* staticsBean) {
  Log("AdPageShow," + std::to_string(position));
  Sdk().AdPageShow(position, staticsBean);
}

void SdkMgr::AdPageClick(int32_t position, const SdkStaticsBean* staticsBean) {
  Log("AdPageClick," + std::to_string(position));
  Sdk().AdPageClick(position, staticsBean);
}

void SdkMgr::OnGameEnter() {
  Sdk().OnGameEnter();
}

void SdkMgr::Jump2PrivacyCenter() {
  Log("Jump2PrivacyCenter");
  Sdk().Jump2PrivacyCenter();
}

void SdkMgr::Jump2TermsUseCenter() {
  Log("Jump2TermsUseCenter");
  Sdk().Jump2TermsUseCenter();
}

void SdkMgr::Jump2Email() {
  Log("Jump2Email");
  Sdk().Jump2Email();
}

void SdkMgr::Jump2GpMark() {
  Log("Jump2GpMark");
  Sdk().Jump2GpMark();
}

void SdkMgr::Jump2FbPage() {
  Log("Jump2FbPage");
  Sdk().Jump2FbPage();
}

bool SdkMgr::IsLoadingReady() {
  return Sdk().IsLoadingReady();
}
int32_t SdkMgr::GetNotchScreen() {
  return Sdk().GetNotchScreen();
}
int32_t SdkMgr::GetAdTimes() {
  return Sdk().GetAdTimes();
}
// Asks the SDK afresh and leaves the value Log uses unchanged; that one is set in OnGameInit.
bool SdkMgr::GetLogSwitch() {
  return Sdk().GetLogSwitch();
}
std::string SdkMgr::GetCrashReportId() {
  return Sdk().GetCrashReportId();
}
bool SdkMgr::IsUpdateUser() {
  return Sdk().IsUpdateUser();
}
void SdkMgr::PostAbRequest(const std::string& serverIdName) {
  Sdk().PostAbRequest(serverIdName);
}
// GetAB calls this on each lookup, so the cost of the SDK's answer is paid every time.
// SdkDefaultProxy builds its content once and returns the same text for every name.
std::string SdkMgr::GetAbContent(const std::string& serverIdName) {
  return Sdk().GetAbContent(serverIdName);
}
int64_t SdkMgr::GetCurrentNtpTime() {
  return Sdk().GetCurrentNtpTime();
}
bool SdkMgr::HadInitNtpTime() {
  return Sdk().HadInitNtpTime();
}

// The two views and the map pointer are handed on without a copy, so what they refer to must stay
// valid until the call returns.
void SdkMgr::Statics512(const std::string& eventName, std::optional<std::string_view> ebk1,
                        std::optional<std::string_view> ebk2, const StaticsMap* expands) {
  Log("Statics512," + eventName);
  Sdk().Statics512(eventName, ebk1, ebk2, expands);
}

void SdkMgr::Statics513(const std::string& eventName, std::optional<std::string_view> ebk1,
                        std::optional<std::string_view> ebk2, const StaticsMap* expands) {
  Log("Statics513," + eventName);
  Sdk().Statics513(eventName, ebk1, ebk2, expands);
}

std::string SdkMgr::GetEmail() {
  return Sdk().GetEmail();
}
std::string SdkMgr::GetAppName() {
  return Sdk().GetAppName();
}

void SdkMgr::Jump2EmailForReal() {
  Log("Jump2EmailForReal");
  Sdk().Jump2EmailForReal();
}

bool SdkMgr::IsNetworkOk() {
  return Sdk().IsNetworkOk();
}
std::string SdkMgr::GetSysLanguageCode() {
  return Sdk().GetSysLanguageCode();
}
void SdkMgr::SetAppLanguageCode(const std::string& code) {
  Sdk().SetAppLanguageCode(code);
}
std::optional<std::string> SdkMgr::GetCurrentRegion() {
  return Sdk().GetCurrentRegion();
}
std::string SdkMgr::GetGaId() {
  return Sdk().GetGaId();
}
void SdkMgr::CopyTextToClipboard(const std::string& content) {
  Sdk().CopyTextToClipboard(content);
}

// No reference to the callback object is kept here, so it lives only as long as the SDK holds it.
// An empty action is accepted: the result is then logged and goes no further. SdkDefaultProxy
// ignores the request, so the action never runs there.
void SdkMgr::PostRequest(const std::string& url, const StaticsMap* expands, NetAction action) {
  Sdk().PostRequest(url, expands, std::make_shared<SdkNetAndroidCallbackImp>(std::move(action)));
}

void SdkMgr::Jump2Amozon() {
  Log("Jump2Amozon");
  Sdk().Jump2Amozon();
}

bool SdkMgr::AllowGameFunc() {
  return Sdk().AllowGameFunc();
}
std::string SdkMgr::GetMediaSource() {
  return Sdk().GetMediaSource();
}
std::string SdkMgr::GetMediaSourceAdSet() {
  return Sdk().GetMediaSourceAdSet();
}

// Looks up one member of the group's JSON object and converts it to T, falling back to
// defaultValue at each step that fails. With the default content, "skin_star_switch" gives 120 as
// int32_t and "120" as a string. The content is fetched and parsed anew on every call, so nothing
// goes stale, but a value needed often is better kept by the caller.
template <typename T>
T SdkMgr::GetAB(const std::string& key, const std::string& childKey, T defaultValue) {
  const std::string content = GetAbContent(key);
  if (content.empty()) return defaultValue;
  // Tested before parsing, so text that fails the depth check never reaches the parser.
  if (auto deep = JsonDepthProblem(content)) {
    log::Error("SdkManager_Game--GetAb,Err: " + key + " is " + *deep);
    return defaultValue;
  }
  // With exceptions turned off, a syntax error gives a discarded value, which the next test
  // catches together with arrays and bare values.
  const nlohmann::json parsed = nlohmann::json::parse(content, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    log::Error("SdkManager_Game--GetAb,Err: " + key + " is not a JSON object: " + content);
    return defaultValue;
  }
  const auto it = parsed.find(childKey);
  if (it == parsed.end() || it->is_null()) return defaultValue;
  // An empty string counts as not set, also when T is a string. Without this test it would convert
  // to 0 for a double, since strtod consumes nothing and reports no error.
  if (it->is_string() && it->get_ref<const std::string&>().empty()) return defaultValue;
  // Kept apart from defaultValue because a failed conversion may already have written part of a
  // number into it.
  T value{};
  if (auto error = ConvertMember(*it, value)) {
    log::Error("SdkManager_Game--GetAb,Err: " + key + "/" + childKey + ": " + *error);
    return defaultValue;
  }
  return value;
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. A further type needs a line here and a branch in ConvertMember.
template int32_t SdkMgr::GetAB<int32_t>(const std::string&, const std::string&, int32_t);
template int64_t SdkMgr::GetAB<int64_t>(const std::string&, const std::string&, int64_t);
template double SdkMgr::GetAB<double>(const std::string&, const std::string&, double);
template std::string SdkMgr::GetAB<std::string>(const std::string&, const std::string&,
                                                std::string);

// The first listener for a name also registers one callback object with the SDK; later ones only
// join the list. Adding an equal action again changes nothing.
void SdkMgr::AddAbListener(const std::string& abName, AbAction action) {
  if (!action) return;
  auto it = abCallbacks.find(abName);
  if (it == abCallbacks.end()) {
    // Stored before the SDK is told, so an answer that comes at once already finds its listener.
    abCallbacks.emplace(abName, std::vector<AbAction>{std::move(action)});
    auto callbackObject = std::make_shared<SdkAbAndroidCallbackImp>(abName);
    _abCallbackObjects[abName] = callbackObject;
    Sdk().AddAbListener(abName, callbackObject);
    return;
  }
  auto& list = it->second;
  if (std::find(list.begin(), list.end(), action) == list.end()) list.push_back(std::move(action));
}

void SdkMgr::RemoveAbListener(const std::string& abName, const AbAction& action) {
  auto it = abCallbacks.find(abName);
  if (it == abCallbacks.end()) return;
  // The entry stays even when its list becomes empty. Erasing it would make the next AddAbListener
  // register a second callback object for the same name.
  std::erase(it->second, action);
}

void SdkMgr::PostAbListener(const std::string& abName, bool isCache) {
  auto it = abCallbacks.find(abName);
  if (it == abCallbacks.end()) return;
  // A snapshot: listeners may subscribe or unsubscribe while being told.
  const std::vector<AbAction> listeners = it->second;
  // A listener removed during this round is still called in it, and one added waits for the next.
  for (const AbAction& listener : listeners) {
    CallListener("PostAbListener", [&] { listener(isCache); });
  }
}

void SdkMgr::PostAllAbListener(bool isCache) {
  // The names are copied first because a listener may subscribe to a new group, which would change
  // the map during the loop.
  std::vector<std::string> names;
  names.reserve(abCallbacks.size());
  for (const auto& entry : abCallbacks)
    names.push_back(entry.first);
  for (const std::string& name : names)
    PostAbListener(name, isCache);
}

// Only records the listener; nothing is registered with the SDK here. Events reach it when the
// position's callback object runs Deliver.
void SdkMgr::AddAdListener(int32_t position, AdAction action) {
  if (!action) return;
  auto& list = adCallbacks[position];
  if (std::find(list.begin(), list.end(), action) == list.end()) list.push_back(std::move(action));
}

void SdkMgr::RemoveAdListener(int32_t position, const AdAction& action) {
  auto it = adCallbacks.find(position);
  if (it == adCallbacks.end()) return;
  std::erase(it->second, action);
}

void SdkMgr::PostAdListener(int32_t position, AdType type) {
  auto it = adCallbacks.find(position);
  if (it == adCallbacks.end()) return;
  // Walking a copy lets a listener remove itself: the erase changes the stored list, not the one
  // in use.
  const std::vector<AdAction> listeners = it->second;
  for (const AdAction& listener : listeners) {
    CallListener("PostAdListener", [&] { listener(type); });
  }
}

void SdkMgr::AddNtpListener(NtpAction action) {
  if (!action) return;
  // When the time is already known, the action runs inside this call and is not stored, so later
  // PostNtpListener calls do not reach it.
  if (Sdk().HadInitNtpTime()) {
    CallListener("AddNtpListener", [&] { action(); });
    return;
  }
  if (!ntpCallbacks) ntpCallbacks.emplace();
  if (std::find(ntpCallbacks->begin(), ntpCallbacks->end(), action) == ntpCallbacks->end()) {
    ntpCallbacks->push_back(std::move(action));
  }
  // One callback object serves all listeners, and its presence marks the registration as done. The
  // action is stored first, so even an immediate answer finds it.
  if (!_ntpCallbackObject) {
    _ntpCallbackObject = std::make_shared<SdkNtpAndroidCallbackImp>();
    Sdk().AddNtpListener(_ntpCallbackObject);
  }
}

void SdkMgr::RemoveNtpListener(const NtpAction& action) {
  if (ntpCallbacks) std::erase(*ntpCallbacks, action);
}

// Listeners stay subscribed afterwards, so a second report from the SDK calls them again.
void SdkMgr::PostNtpListener() {
  if (!ntpCallbacks) return;
  const std::vector<NtpAction> listeners = *ntpCallbacks;
  for (const NtpAction& listener : listeners) {
    CallListener("PostNtpListener", [&] { listener(); });
  }
}

// The SDK goes first, while the callback objects it may hold are still alive. Entries already
// queued on Loom are not withdrawn; an A/B or network-time post among them finds no listeners and
// does nothing. The static settings of SdkDefaultProxy, such as its stage and sink, are left as
// they are.
void SdkMgr::ResetForTesting() {
  _proxyFactory = nullptr;
  _sdk.reset();
  _needLog.store(false, std::memory_order_relaxed);
  abCallbacks.clear();
  adCallbacks.clear();
  ntpCallbacks.reset();
  _abCallbackObjects.clear();
  _ntpCallbackObject.reset();
}

}  // namespace hd
