package com.orvane.interf;

/** An A/B group's content arrived (the SDK's interface; stand-in copy for tests). */
public interface ISdkAbCallback {
  void OnAbSuccess(String abName, boolean isCache);
}
