package hoopdrop.bridge;

import java.lang.ref.Cleaner;

/**
 * Ties a native object's handle to the Java wrapper that carries it: once the wrapper has been
 * collected, the native side is told to drop the object.
 */
final class NativeHandles {
  private static final Cleaner CLEANER = Cleaner.create();

  private NativeHandles() {}

  static void track(Object wrapper, long handle) {
    // The action must not reach the wrapper, or it would never be collected.
    CLEANER.register(wrapper, () -> release(handle));
  }

  private static native void release(long handle);
}
