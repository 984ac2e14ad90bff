// Waiting on a non-blocking descriptor: a read or write that would block is not a failure,
// so every caller that meets EAGAIN waits here for the descriptor and tries again.
#ifndef QUELLSTROM_PLATFORM_WAITREADY_H_
#define QUELLSTROM_PLATFORM_WAITREADY_H_

#include <cerrno>

namespace quellstrom::platform {

// True for the errno of a read or write on a non-blocking descriptor that has no data,
// or no room, yet.
inline bool wouldblock(int err) { return err == EAGAIN || err == EWOULDBLOCK; }

// Blocks until `fd` is ready for `events` (POLLIN or POLLOUT), or shows a hang-up or an
// error that the next read or write will report; retried after a signal. False, with
// errno set, only when poll(2) itself fails.
bool waitready(int fd, short events);

}  // namespace quellstrom::platform

#endif  // QUELLSTROM_PLATFORM_WAITREADY_H_
