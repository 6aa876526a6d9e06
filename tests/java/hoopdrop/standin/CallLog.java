package hoopdrop.standin;

import java.io.FileOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.lang.ref.WeakReference;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * What the stand-in SDK and share component were asked, with the answers and failures a test
 * sets up. Every call is one line "SdkCenter.ShowAd(1201, \"bean\", callback)"; when the
 * environment names a file in HOOPDROP_STANDIN_LOG, the lines are appended there too.
 */
public final class CallLog {
  private static final List<String> calls = new ArrayList<>();
  private static final Map<String, Object> answers = new HashMap<>();
  private static final List<WeakReference<Object>> tracked = new ArrayList<>();
  private static final PrintStream file = openFile();
  private static long count;
  private static boolean keepLines = true;
  private static String throwOn;
  private static Object[] lastArgs = new Object[0];
  private static int trackEvery;

  private CallLog() {}

  private static PrintStream openFile() {
    String path = System.getenv("HOOPDROP_STANDIN_LOG");
    if (path == null || path.isEmpty()) return null;
    try {
      return new PrintStream(new FileOutputStream(path, true), true, StandardCharsets.UTF_8);
    } catch (IOException e) {
      System.err.println("stand-in: cannot open " + path + ": " + e);
      return null;
    }
  }

  /** Records one call; throws when the test asked this method (or "*") to fail. */
  public static synchronized void record(String source, String method, Object... args) {
    count++;
    if (trackEvery > 0) {
      // Tracking keeps no strong reference to an argument, so a leaked one shows.
      if (count % trackEvery == 0) {
        for (Object arg : args) {
          if (arg instanceof String) tracked.add(new WeakReference<>(arg));
        }
      }
    } else {
      lastArgs = textsOnly(args);
    }
    if (keepLines || file != null) {
      String line = source + "." + method + "(" + format(args) + ")";
      if (keepLines) calls.add(line);
      if (file != null) file.println(line);
    }
    if (method.equals(throwOn) || "*".equals(throwOn)) {
      throw new IllegalStateException("stand-in failure in " + method);
    }
  }

  /** The texts of `args` (others as null): the log must not keep callback objects alive. */
  private static Object[] textsOnly(Object[] args) {
    Object[] texts = new Object[args.length];
    for (int i = 0; i < args.length; i++) texts[i] = args[i] instanceof String ? args[i] : null;
    return texts;
  }

  private static String format(Object[] args) {
    StringBuilder out = new StringBuilder();
    for (int i = 0; i < args.length; i++) {
      if (i > 0) out.append(", ");
      Object arg = args[i];
      if (arg == null) {
        out.append("null");
      } else if (arg instanceof String) {
        out.append('"').append(arg).append('"');
      } else if (arg instanceof int[]) {
        out.append(Arrays.toString((int[]) arg));
      } else if (arg instanceof Number || arg instanceof Boolean) {
        out.append(arg);
      } else {
        out.append("callback");
      }
    }
    return out.toString();
  }

  /** A string answer handed out fresh, tracked while tracking is on. */
  public static synchronized String handOut(String text) {
    if (text == null) return null;
    String fresh = new String(text.toCharArray());
    if (trackEvery > 0 && count % trackEvery == 0) tracked.add(new WeakReference<>(fresh));
    return fresh;
  }

  public static synchronized Object answer(String method, Object fallback) {
    return answers.containsKey(method) ? answers.get(method) : fallback;
  }

  public static boolean answerBoolean(String method, boolean fallback) {
    return (Boolean) answer(method, fallback);
  }

  public static int answerInt(String method, int fallback) {
    return (Integer) answer(method, fallback);
  }

  public static long answerLong(String method, long fallback) {
    return (Long) answer(method, fallback);
  }

  public static String answerString(String method, String fallback) {
    return handOut((String) answer(method, fallback));
  }

  // Set up by the tests.

  public static synchronized void setBoolean(String method, boolean value) {
    answers.put(method, value);
  }

  public static synchronized void setInt(String method, int value) {
    answers.put(method, value);
  }

  public static synchronized void setLong(String method, long value) {
    answers.put(method, value);
  }

  public static synchronized void setString(String method, String value) {
    answers.put(method, value);
  }

  /** A string answer given by its code points, so the test does not depend on the bridge. */
  public static synchronized void setStringCodePoints(String method, int[] codePoints) {
    answers.put(method, new String(codePoints, 0, codePoints.length));
  }

  public static synchronized void throwOn(String method) {
    throwOn = method;
  }

  /** Tracks every n-th call's string arguments and answers weakly (0: off) and keeps no lines. */
  public static synchronized void track(int every) {
    trackEvery = every;
    keepLines = every == 0;
    lastArgs = new Object[0];
  }

  /** Tracks `object` weakly, whatever the sampling. */
  public static synchronized void trackObject(Object object) {
    tracked.add(new WeakReference<>(object));
  }

  public static synchronized int trackedCount() {
    return tracked.size();
  }

  /** Tracked objects still reachable after collecting garbage. */
  public static int liveTracked() throws InterruptedException {
    int live = 0;
    for (int attempt = 0; attempt < 10; attempt++) {
      System.gc();
      live = countLive();
      if (live == 0) break;
      Thread.sleep(20);
    }
    return live;
  }

  private static synchronized int countLive() {
    int live = 0;
    for (WeakReference<Object> ref : tracked) {
      if (ref.get() != null) live++;
    }
    return live;
  }

  /** Live Java threads with this name (native threads attached to the VM show up as threads). */
  public static int threadsNamed(String name) {
    int count = 0;
    for (Thread thread : Thread.getAllStackTraces().keySet()) {
      if (thread.getName().equals(name)) count++;
    }
    return count;
  }

  public static synchronized String[] calls() {
    return calls.toArray(new String[0]);
  }

  public static synchronized long count() {
    return count;
  }

  /** The code points of the last call's string argument `index` (empty if it was none). */
  public static synchronized int[] lastArgCodePoints(int index) {
    if (index >= lastArgs.length || !(lastArgs[index] instanceof String)) return new int[0];
    return ((String) lastArgs[index]).codePoints().toArray();
  }

  public static synchronized void reset() {
    calls.clear();
    answers.clear();
    tracked.clear();
    count = 0;
    keepLines = true;
    throwOn = null;
    lastArgs = new Object[0];
    trackEvery = 0;
  }
}
