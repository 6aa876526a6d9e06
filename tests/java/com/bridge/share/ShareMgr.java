package com.bridge.share;

import com.bridge.share.interf.IShareCallback;
import hoopdrop.standin.CallLog;
import hoopdrop.standin.SdkThreads;

/**
 * A stand-in for the phone's share component, for tests and runs of the game in a JVM. Calls are
 * recorded in CallLog; a new listener hears one state report (both switches open) from the
 * stand-in's thread, as the off-device share component reports at once.
 */
public final class ShareMgr {
  public static ShareMgr sInstance = new ShareMgr();

  private static final String NAME = "ShareMgr";
  private volatile IShareCallback callback;

  private static void record(String method, Object... args) {
    CallLog.record(NAME, method, args);
  }

  public void OnGameInit() { record("OnGameInit"); }
  public void CheckShare() { record("CheckShare"); }
  public void EnterShare(int from) { record("EnterShare", from); }
  public void SetShareAppSwitch(boolean open) { record("SetShareAppSwitch", open); }

  public void AddFissionAppListener(IShareCallback listener) {
    record("AddFissionAppListener", listener);
    callback = listener;
    if (listener != null && CallLog.answerBoolean("autoFire", true)) {
      SdkThreads.later(() -> listener.OnFissionSwitchStateChange(true, true, 100.0));
    }
  }

  public void setMainGameAndBaseWithdrawThreshold(int mainGameID, double threshold,
      double money2Coin) {
    record("setMainGameAndBaseWithdrawThreshold", mainGameID, threshold, money2Coin);
  }

  public void setFissionGameWithIDs(int[] ids) { record("setFissionGameWithIDs", ids); }

  // Driven by the tests.

  public static void reset() throws Exception {
    SdkThreads.awaitIdle();
    sInstance = new ShareMgr();
  }

  public static void fireReward(int rewardType, double rewardVal) {
    IShareCallback listener = sInstance.callback;
    SdkThreads.later(() -> listener.ShowFissionRewardAnimation(rewardType, rewardVal));
  }

  public static void fireIcon(int animType) {
    IShareCallback listener = sInstance.callback;
    SdkThreads.later(() -> listener.ShowIconAnimation(animType));
  }

  public static void fireSwitch(boolean fission, boolean cross, double withdrawBalance) {
    IShareCallback listener = sInstance.callback;
    SdkThreads.later(() -> listener.OnFissionSwitchStateChange(fission, cross, withdrawBalance));
  }
}
