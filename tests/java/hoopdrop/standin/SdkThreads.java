package hoopdrop.standin;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/**
 * The stand-ins' own threads: one ordered thread for the events they report by themselves, and
 * bursts of parallel threads for the tests. Every thread is a daemon, so none keeps the VM up.
 */
public final class SdkThreads {
  private static final ExecutorService ordered = Executors.newSingleThreadExecutor(r -> {
    Thread thread = new Thread(r, "standin-sdk");
    thread.setDaemon(true);
    return thread;
  });
  private static final List<Thread> burst = new ArrayList<>();

  private SdkThreads() {}

  /** Runs `work` on the ordered thread, after everything queued before it. */
  public static void later(Runnable work) {
    ordered.execute(work);
  }

  /** Waits until everything queued on the ordered thread so far has run. */
  public static void awaitIdle() throws Exception {
    Future<?> marker = ordered.submit(() -> {});
    marker.get();
  }

  /** Starts one thread per task at once (they wait on a common start signal). */
  public static synchronized void startBurst(List<Runnable> tasks) {
    java.util.concurrent.CountDownLatch start = new java.util.concurrent.CountDownLatch(1);
    for (int i = 0; i < tasks.size(); i++) {
      Runnable task = tasks.get(i);
      Thread thread = new Thread(() -> {
        try {
          start.await();
        } catch (InterruptedException e) {
          return;
        }
        task.run();
      }, "standin-burst-" + i);
      thread.setDaemon(true);
      burst.add(thread);
      thread.start();
    }
    start.countDown();
  }

  /** Waits for every burst thread started so far. */
  public static synchronized void awaitBurst() throws InterruptedException {
    for (Thread thread : burst) thread.join();
    burst.clear();
  }
}
