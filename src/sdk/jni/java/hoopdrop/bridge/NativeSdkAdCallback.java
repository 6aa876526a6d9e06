package hoopdrop.bridge;

import com.orvane.interf.ISdkAdCallback;

/** The game's advert callback object of one position, as the SDK sees it. */
public final class NativeSdkAdCallback implements ISdkAdCallback {
  private final long handle;

  NativeSdkAdCallback(long handle) {
    this.handle = handle;
    NativeHandles.track(this, handle);
  }

  @Override public void OnRewarded(int position) { onRewarded(handle, position); }
  @Override public void OnAdClosed(int position) { onAdClosed(handle, position); }
  @Override public void OnAdFail(int position) { onAdFail(handle, position); }
  @Override public void OnAdClick(int position) { onAdClick(handle, position); }
  @Override public void OnAdShow(int position) { onAdShow(handle, position); }

  private static native void onRewarded(long handle, int position);
  private static native void onAdClosed(long handle, int position);
  private static native void onAdFail(long handle, int position);
  private static native void onAdClick(long handle, int position);
  private static native void onAdShow(long handle, int position);
}
