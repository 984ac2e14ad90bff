// Waiting on a non-blocking descriptor.
#include "platform/waitready.h"

#include <poll.h>

namespace quellstrom::platform {

bool waitready(int fd, short events) {
  for (;;) {
    pollfd watch{fd, events, 0};
    int n = ::poll(&watch, 1, -1);
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

}  // namespace quellstrom::platform
