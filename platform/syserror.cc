// The wording of every failed system call.
#include "platform/syserror.h"

#include <cerrno>
#include <cstring>

namespace quellstrom::platform {

// Turns an errno value into a fixed phrase and puts it into a one-line message; syserror takes its
// third part from errorkind and its last from the system.
std::string_view errorkind(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    // A used-up quota counts as a refusal, unlike the full disk of ENOSPC below; tests compare
    // these exact words.
    case EDQUOT:
    case EFBIG:
      return "permission denied";
    case ENOENT:
    case ENXIO:
      return "does not exist";
    case EISDIR:
    case ENOTDIR:
      return "inappropriate type";
    case ENOSPC:
    case EMFILE:
    case ENFILE:
    case ENOMEM:
      return "resource exhausted";
    case EBUSY:
    case ETXTBSY:
      return "resource busy";
    case EEXIST:
      return "already exists";
    case EINVAL:
    case EBADF:
    case ELOOP:
    case ENAMETOOLONG:
    case EILSEQ:
      return "invalid argument";
    case EIO:
      return "hardware fault";
    case EPIPE:
    case ECONNRESET:
      return "resource vanished";
    default:
      return "failed";
  }
}

std::string syserror(std::string_view file, std::string_view operation, int err) {
  std::string message(file);
  message += ": ";
  message += operation;
  message += ": ";
  message += errorkind(err);
  message += " (";
  // A later strerror call may overwrite its buffer, so the text is copied at once.
  message += std::strerror(err);
  message += ')';
  return message;
}

}  // namespace quellstrom::platform
