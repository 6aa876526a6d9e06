/*
 * Lets one process at a time use a data directory, by holding an flock on a file inside it. The
 * lock belongs to the open descriptor, which the returned object owns until its destructor. The
 * file itself stays behind and means nothing by existing; the kernel drops the lock even after a
 * crash.
 */
#include "platform/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hd {

DataDirLock::Result DataDirLock::Acquire(const std::filesystem::path& dir) {
  Result result;
  // access() also reports a read-only file system to root, whom permissions do not stop.
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    result.error =
        "the data directory " + dir.string() + " is not writable (" + std::strerror(errno) + ")";
    return result;
  }
  const std::filesystem::path file = dir / kFileName;
  // O_CLOEXEC keeps programs started from this process from inheriting the descriptor and so the
  // lock.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    result.error = "cannot open the lock file " + file.string() + " (" + std::strerror(errno) + ")";
    return result;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may overwrite errno.
    const int why = errno;
    close(fd);
    if (why == EWOULDBLOCK) {
      result.status = Status::InUse;
      result.error = "hoopdrop is already running with this data directory (" + dir.string() + ")";
    } else {
      result.error = "cannot lock " + file.string() + " (" + std::strerror(why) + ")";
    }
    return result;
  }
  result.status = Status::Held;
  result.lock.reset(new DataDirLock(fd));
  return result;
}

DataDirLock::~DataDirLock() {
  close(_fd);  // drops the lock
}

}  // namespace hd
