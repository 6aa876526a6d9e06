package hoopdrop.bridge;

import com.orvane.interf.ISdkNtpCallback;

/** The game's network-time callback object, as the SDK sees it. */
public final class NativeSdkNtpCallback implements ISdkNtpCallback {
  private final long handle;

  NativeSdkNtpCallback(long handle) {
    this.handle = handle;
    NativeHandles.track(this, handle);
  }

  @Override public void OnNtpGet() { onNtpGet(handle); }

  private static native void onNtpGet(long handle);
}
