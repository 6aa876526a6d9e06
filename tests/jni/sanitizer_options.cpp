// Sanitizer settings for the JVM tests, which run a Java VM in their process (read only by
// sanitizer builds; elsewhere nothing calls these).
//
// AddressSanitizer: the VM takes SIGSEGV on purpose (implicit null checks, stack banging,
// safepoint polls) and handles it itself, so ASan must leave that signal alone. LeakSanitizer
// cannot scan a process with a VM in it (its stop-the-world thread faults on the VM's guard
// pages), and the VM, alive until exit, frees nothing anyway: leaks are off here. Long-run
// growth is checked by the leak test itself instead (references and resident memory), with a
// quarantine of freed blocks small enough to fill during its warm-up: the default 256 MB would
// grow the resident size by itself.

extern "C" const char* __asan_default_options() {
  return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:quarantine_size_mb=16";
}
