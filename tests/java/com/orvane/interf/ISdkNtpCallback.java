package com.orvane.interf;

/** The network time became available (the SDK's interface; stand-in copy for tests). */
public interface ISdkNtpCallback {
  void OnNtpGet();
}
