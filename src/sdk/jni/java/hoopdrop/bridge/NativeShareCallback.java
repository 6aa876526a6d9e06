package hoopdrop.bridge;

import com.bridge.share.interf.IShareCallback;

/** The game's share callback object, as the share component sees it. */
public final class NativeShareCallback implements IShareCallback {
  private final long handle;

  NativeShareCallback(long handle) {
    this.handle = handle;
    NativeHandles.track(this, handle);
  }

  @Override public void ShowFissionRewardAnimation(int rewardType, double rewardVal) {
    showFissionRewardAnimation(handle, rewardType, rewardVal);
  }

  @Override public void ShowIconAnimation(int animType) { showIconAnimation(handle, animType); }

  @Override public void OnFissionSwitchStateChange(
      boolean fissionSwitchOpen, boolean crossSwitchOpen, double withdrawBalance) {
    onFissionSwitchStateChange(handle, fissionSwitchOpen, crossSwitchOpen, withdrawBalance);
  }

  private static native void showFissionRewardAnimation(
      long handle, int rewardType, double rewardVal);
  private static native void showIconAnimation(long handle, int animType);
  private static native void onFissionSwitchStateChange(
      long handle, boolean fissionSwitchOpen, boolean crossSwitchOpen, double withdrawBalance);
}
