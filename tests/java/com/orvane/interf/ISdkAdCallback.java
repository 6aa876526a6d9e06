package com.orvane.interf;

/** Advert events of one position (the SDK's interface; stand-in copy for tests). */
public interface ISdkAdCallback {
  void OnRewarded(int position);
  void OnAdClosed(int position);
  void OnAdFail(int position);
  void OnAdClick(int position);
  void OnAdShow(int position);
}
