#pragma once

#include <string_view>
#include <vector>

#include "platform/jni/bound_java_object.h"
#include "sdk/i_share.h"

namespace hd {

/// The share component on the phone: every operation calls the method of the same name on
/// "sInstance" of "com.bridge.share.ShareMgr" over JNI. `OnGameInit` binds the Java object
/// first; until it has, and after a Java exception (logged with its message), a call does
/// nothing. The listener goes to Java as a "com.bridge.share.interf.IShareCallback" wrapper
/// around a `ShareAndroidCallbackImp`, so reports reach the game on the main thread. Main thread.
class ShareAndroidProxy final : public IShare {
 public:
  /// `name` is what `ProxyName` answers ("android" on the phone, "jvm" in a desktop JVM).
  explicit ShareAndroidProxy(std::string_view name = "android");

  void OnGameInit() override;
  void CheckShare() override;
  void EnterShare(int32_t from) override;
  void SetShareAppSwitch(bool open) override;
  void AddFissionAppListener(ShareAction action) override;
  void setMainGameAndBaseWithdrawThreshold(int32_t mainGameID, double threshold,
                                           double money2Coin) override;
  void setFissionGameWithIDs(const std::vector<int32_t>& ids) override;

  std::string_view ProxyName() const override { return _name; }

 private:
  jni::BoundJavaObject _share;
  std::string_view _name;
};

}  // namespace hd
