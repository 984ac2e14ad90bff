// The wording of every failed system call: file, operation, kind and the system's text.
#ifndef QUELLSTROM_PLATFORM_SYSERROR_H_
#define QUELLSTROM_PLATFORM_SYSERROR_H_

#include <string>
#include <string_view>

namespace quellstrom::platform {

// The conventional word for the kind of failure `err` (an errno value) stands for:
// "permission denied", "does not exist", ..., and "failed" for any errno not listed.
std::string_view errorkind(int err);

// "<file>: <operation>: <kind> (<strerror text>)", the message of a failed call on `file`
// ("<stdin>" and "<stdout>" for the console).
std::string syserror(std::string_view file, std::string_view operation, int err);

}  // namespace quellstrom::platform

#endif  // QUELLSTROM_PLATFORM_SYSERROR_H_
