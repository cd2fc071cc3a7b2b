// The trap stack and the errno to DOS error mapping.
#include "platform/error_trap.h"

#include <cerrno>

namespace platform {

// Passes failures to the innermost trap and translates errno values into the numbers the traps
// receive. When onError() returns, fail() returns too, and retry() then runs its operation again;
// a ProgramEnd thrown by the trap passes straight through. With no trap, the number is stored
// before the throw so that lastUntrappedError() can still report it.
void TrapStack::fail(int errorNumber) {
  if (ErrorTrap* trap = current()) {
    trap->onError(errorNumber);
    return;
  }
  lastUntrapped_ = errorNumber;
  throw ProgramEnd{1};
}

int dosErrorFromErrno(int err, int fallback) {
  switch (err) {
    case ENOENT: return doserr::kFileNotFound;
    case ENOTDIR: return doserr::kPathNotFound;
    case ENAMETOOLONG:
    case EINVAL: return doserr::kBadFileName;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return doserr::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return doserr::kDiskFull;
    case EMFILE:
    case ENFILE: return doserr::kTooManyFiles;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM: return doserr::kDiskNotReady;
    case EIO: return doserr::kDeviceIO;
    case EBUSY:
    case EAGAIN: return doserr::kDeviceTimeout;
    case EPIPE: return doserr::kDeviceFault;
    // An errno without a case, 0 included, gives the caller's fallback; a fallback of 0 would read
    // as success in retry().
    default: return fallback;
  }
}

int deviceOpenError(int err) {
  return (err == EMFILE || err == ENFILE) ? doserr::kTooManyFiles : doserr::kDeviceUnavailable;
}

}  // namespace platform
