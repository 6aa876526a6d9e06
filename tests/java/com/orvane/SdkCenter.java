package com.orvane;

import com.orvane.interf.ISdkAbCallback;
import com.orvane.interf.ISdkAdCallback;
import com.orvane.interf.ISdkNetCallback;
import com.orvane.interf.ISdkNtpCallback;
import hoopdrop.standin.CallLog;
import hoopdrop.standin.SdkThreads;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * A stand-in for the phone SDK object, for tests and for runs of the game in a JVM. Every call is
 * recorded in CallLog; answers default to what the off-device SDK answers and can be set by
 * name. Adverts report show, (reward,) close on the stand-in's own thread, as the phone does.
 */
public final class SdkCenter {
  public static SdkCenter sInstance = new SdkCenter();

  private static final String NAME = "SdkCenter";
  private static final String AB_CONTENT = "{\"game_gold_switch\":1,\"lucky_gold_switch\":1,"
      + "\"fun_rate_switch\":1,\"lucky_gift_state\":1,\"audit_mode_switch\":2,"
      + "\"skin_star_switch\":120,\"show_add_redeem\":1}";

  private final Map<Integer, ISdkAdCallback> adCallbacks = new ConcurrentHashMap<>();
  private final Map<String, ISdkAbCallback> abCallbacks = new ConcurrentHashMap<>();
  private volatile ISdkNtpCallback ntpCallback;
  private volatile ISdkNetCallback netCallback;

  private static void record(String method, Object... args) {
    CallLog.record(NAME, method, args);
  }

  private void keep(int position, ISdkAdCallback callback) {
    if (callback != null) adCallbacks.put(position, callback);
  }

  private void playAdvert(int position, ISdkAdCallback callback, boolean rewarded) {
    if (callback == null || !CallLog.answerBoolean("autoFire", true)) return;
    SdkThreads.later(() -> {
      callback.OnAdShow(position);
      if (rewarded) callback.OnRewarded(position);
      callback.OnAdClosed(position);
    });
  }

  public void LoadAd(int position) { record("LoadAd", position); }

  public boolean ShowOpenAd(int position, String bean, ISdkAdCallback callback) {
    record("ShowOpenAd", position, bean, callback);
    keep(position, callback);
    playAdvert(position, callback, false);
    return CallLog.answerBoolean("ShowOpenAd", true);
  }

  public boolean ShowAd(int position, String bean, ISdkAdCallback callback) {
    record("ShowAd", position, bean, callback);
    keep(position, callback);
    playAdvert(position, callback, false);
    return CallLog.answerBoolean("ShowAd", true);
  }

  public boolean Load2ShowAd(int position, String bean, ISdkAdCallback callback) {
    record("Load2ShowAd", position, bean, callback);
    keep(position, callback);
    playAdvert(position, callback, false);
    return CallLog.answerBoolean("Load2ShowAd", true);
  }

  public void LoadRewardAd(int position) { record("LoadRewardAd", position); }

  public void Load2ShowRewardAd(int position, String bean, ISdkAdCallback callback) {
    record("Load2ShowRewardAd", position, bean, callback);
    keep(position, callback);
    playAdvert(position, callback, true);
  }

  public boolean ShowRewardAd(int position, String bean, ISdkAdCallback callback) {
    record("ShowRewardAd", position, bean, callback);
    keep(position, callback);
    playAdvert(position, callback, true);
    return CallLog.answerBoolean("ShowRewardAd", true);
  }

  public boolean HadCache(int position) {
    record("HadCache", position);
    return CallLog.answerBoolean("HadCache", true);
  }

  public void AdPageShow(int position, String bean) { record("AdPageShow", position, bean); }
  public void AdPageClick(int position, String bean) { record("AdPageClick", position, bean); }

  public void AddAdListener(int position, ISdkAdCallback callback) {
    record("AddAdListener", position, callback);
    keep(position, callback);
  }

  public void OnGameInit() { record("OnGameInit"); }
  public void Jump2PrivacyCenter() { record("Jump2PrivacyCenter"); }
  public void Jump2TermsUseCenter() { record("Jump2TermsUseCenter"); }
  public void Jump2Email() { record("Jump2Email"); }
  public void Jump2GpMark() { record("Jump2GpMark"); }
  public void Jump2FbPage() { record("Jump2FbPage"); }

  public boolean IsLoadingReady() {
    record("IsLoadingReady");
    return CallLog.answerBoolean("IsLoadingReady", true);
  }

  public int GetNotchScreen() {
    record("GetNotchScreen");
    return CallLog.answerInt("GetNotchScreen", 0);
  }

  public int GetAdTimes() {
    record("GetAdTimes");
    return CallLog.answerInt("GetAdTimes", 15);
  }

  public boolean GetLogSwitch() {
    record("GetLogSwitch");
    return CallLog.answerBoolean("GetLogSwitch", true);
  }

  public String GetCrashReportId() {
    record("GetCrashReportId");
    return CallLog.answerString("GetCrashReportId", "");
  }

  public boolean IsUpdateUser() {
    record("IsUpdateUser");
    return CallLog.answerBoolean("IsUpdateUser", false);
  }

  public void PostAbRequest(String serverIdName) { record("PostAbRequest", serverIdName); }

  public String GetAbContent(String serverIdName) {
    record("GetAbContent", serverIdName);
    return CallLog.answerString("GetAbContent", AB_CONTENT);
  }

  public long GetCurrentNtpTime() {
    record("GetCurrentNtpTime");
    return CallLog.answerLong("GetCurrentNtpTime", System.currentTimeMillis());
  }

  public boolean HadInitNtpTime() {
    record("HadInitNtpTime");
    return CallLog.answerBoolean("HadInitNtpTime", true);
  }

  public void AddAbListener(String abName, ISdkAbCallback callback) {
    record("AddAbListener", abName, callback);
    if (callback != null) abCallbacks.put(abName, callback);
  }

  public void AddNtpListener(ISdkNtpCallback callback) {
    record("AddNtpListener", callback);
    ntpCallback = callback;
  }

  public void Statics512(String eventName, String payload) {
    record("Statics512", eventName, payload);
  }

  public void Statics513(String eventName, String payload) {
    record("Statics513", eventName, payload);
  }

  public String GetEmail() {
    record("GetEmail");
    return CallLog.answerString("GetEmail", "support@standin.invalid");
  }

  public String GetAppName() {
    record("GetAppName");
    return CallLog.answerString("GetAppName", "StandIn");
  }

  public void Jump2EmailForReal() { record("Jump2EmailForReal"); }

  public boolean IsNetworkOk() {
    record("IsNetworkOk");
    return CallLog.answerBoolean("IsNetworkOk", true);
  }

  public String GetSysLanguageCode() {
    record("GetSysLanguageCode");
    return CallLog.answerString("GetSysLanguageCode", "en");
  }

  public void SetAppLanguageCode(String code) { record("SetAppLanguageCode", code); }

  public String GetCurrentRegion() {
    record("GetCurrentRegion");
    return CallLog.answerString("GetCurrentRegion", null);
  }

  public String GetGaId() {
    record("GetGaId");
    return CallLog.answerString("GetGaId", "standin-gaid");
  }

  public void CopyTextToClipboard(String content) { record("CopyTextToClipboard", content); }

  public void PostRequest(String url, String payload, ISdkNetCallback callback) {
    record("PostRequest", url, payload, callback);
    netCallback = callback;
  }

  public void Jump2Amozon() { record("Jump2Amozon"); }

  public boolean AllowGameFunc() {
    record("AllowGameFunc");
    return CallLog.answerBoolean("AllowGameFunc", true);
  }

  public String GetMediaSource() {
    record("GetMediaSource");
    return CallLog.answerString("GetMediaSource", "standin_media");
  }

  public String GetMediaSourceAdSet() {
    record("GetMediaSourceAdSet");
    return CallLog.answerString("GetMediaSourceAdSet", "standin_adset");
  }

  // Driven by the tests: events reported from the stand-in's own threads.

  /** A fresh stand-in object and call log. */
  public static void reset() throws Exception {
    SdkThreads.awaitBurst();
    SdkThreads.awaitIdle();
    sInstance = new SdkCenter();
    CallLog.reset();
  }

  /** Reports `events` ("show,click,fail,reward,close") for `position` on the ordered thread. */
  public static void fireAd(int position, String events) {
    ISdkAdCallback callback = sInstance.adCallbacks.get(position);
    if (callback == null) throw new IllegalStateException("no advert callback for " + position);
    SdkThreads.later(() -> {
      for (String event : events.split(",")) report(callback, position, event);
    });
  }

  private static void report(ISdkAdCallback callback, int position, String event) {
    switch (event) {
      case "show": callback.OnAdShow(position); break;
      case "click": callback.OnAdClick(position); break;
      case "fail": callback.OnAdFail(position); break;
      case "reward": callback.OnRewarded(position); break;
      case "close": callback.OnAdClosed(position); break;
      default: throw new IllegalArgumentException(event);
    }
  }

  /**
   * One thread per position, all started at once; thread i reports `perThread` events for
   * positions[i], cycling show, click, fail, reward, close.
   */
  public static void fireAdBurst(int[] positions, int perThread) {
    String[] cycle = {"show", "click", "fail", "reward", "close"};
    List<Runnable> tasks = new ArrayList<>();
    for (int position : positions) {
      ISdkAdCallback callback = sInstance.adCallbacks.get(position);
      if (callback == null) throw new IllegalStateException("no advert callback for " + position);
      tasks.add(() -> {
        for (int i = 0; i < perThread; i++) report(callback, position, cycle[i % cycle.length]);
      });
    }
    SdkThreads.startBurst(tasks);
  }

  /** Reports `reportedName` to the callback registered for `abName`. */
  public static void fireAb(String abName, String reportedName, boolean isCache) {
    ISdkAbCallback callback = sInstance.abCallbacks.get(abName);
    if (callback == null) throw new IllegalStateException("no A/B callback for " + abName);
    SdkThreads.later(() -> callback.OnAbSuccess(reportedName, isCache));
  }

  public static void fireNtp() {
    ISdkNtpCallback callback = sInstance.ntpCallback;
    if (callback == null) throw new IllegalStateException("no network-time callback");
    SdkThreads.later(callback::OnNtpGet);
  }

  /** Finishes the last network post with `content` given by its code points. */
  public static void fireNet(boolean isSucess, int[] contentCodePoints) {
    ISdkNetCallback callback = sInstance.netCallback;
    if (callback == null) throw new IllegalStateException("no network callback");
    String content = new String(contentCodePoints, 0, contentCodePoints.length);
    SdkThreads.later(() -> callback.OnNetGet(isSucess, content));
  }

  /** Forgets the last network post's callback, so the VM may collect it. */
  public static void dropNetCallback() {
    sInstance.netCallback = null;
  }
}
