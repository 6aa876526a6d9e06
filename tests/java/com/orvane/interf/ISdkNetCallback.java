package com.orvane.interf;

/** A network post finished (the SDK's interface; stand-in copy for tests). */
public interface ISdkNetCallback {
  void OnNetGet(boolean isSucess, String content);
}
