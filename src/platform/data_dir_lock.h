#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace hd {

/// One game per data directory: an exclusive `flock` on "hoopdrop.lock" in the directory,
/// held for the life of the object and dropped by the system when the process ends, however
/// it ends. Two games on one store would each keep their own copy of the records and
/// overwrite the other's progress (or undo a redeem debit).
class DataDirLock {
 public:
  static constexpr std::string_view kFileName = "hoopdrop.lock";

  enum class Status {
    /// The lock is held.
    Held,
    /// Another process holds it.
    InUse,
    /// The directory cannot be written (read-only, no permission, gone).
    NotWritable,
  };

  struct Result {
    Status status = Status::NotWritable;
    /// Held: the lock. Otherwise null.
    std::unique_ptr<DataDirLock> lock;
    /// Why it is not held; empty when held.
    std::string error;
  };

  /// Takes the lock on `dir` (which must exist) without waiting. Checks that the directory
  /// is writable first, so a read-only one is told apart from one in use.
  static Result Acquire(const std::filesystem::path& dir);

  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  explicit DataDirLock(int fd) : _fd(fd) {}
  int _fd;
};

}  // namespace hd
