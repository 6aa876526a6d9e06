package hoopdrop.bridge;

import com.orvane.interf.ISdkNetCallback;

/** The game's callback object of one network post, as the SDK sees it. */
public final class NativeSdkNetCallback implements ISdkNetCallback {
  private final long handle;

  NativeSdkNetCallback(long handle) {
    this.handle = handle;
    NativeHandles.track(this, handle);
  }

  @Override public void OnNetGet(boolean isSucess, String content) {
    onNetGet(handle, isSucess, content);
  }

  private static native void onNetGet(long handle, boolean isSucess, String content);
}
