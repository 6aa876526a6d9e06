package com.bridge.share.interf;

/** Reports of the share component (its interface; stand-in copy for tests). */
public interface IShareCallback {
  void ShowFissionRewardAnimation(int rewardType, double rewardVal);
  void ShowIconAnimation(int animType);
  void OnFissionSwitchStateChange(
      boolean fissionSwitchOpen, boolean crossSwitchOpen, double withdrawBalance);
}
