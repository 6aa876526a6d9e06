package hoopdrop.bridge;

import com.orvane.interf.ISdkAbCallback;

/** The game's A/B callback object of one group name, as the SDK sees it. */
public final class NativeSdkAbCallback implements ISdkAbCallback {
  private final long handle;

  NativeSdkAbCallback(long handle) {
    this.handle = handle;
    NativeHandles.track(this, handle);
  }

  @Override public void OnAbSuccess(String abName, boolean isCache) {
    onAbSuccess(handle, abName, isCache);
  }

  private static native void onAbSuccess(long handle, String abName, boolean isCache);
}
