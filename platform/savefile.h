// The save slot "tarn7.savegame": its existence test, whole-file read and safe replacement.
//
// A save never leaves the slot worse than writing the file in place would, and where it can
// it does better: the new text goes into a new file beside the old one (an unnamed file
// where the file system allows), is synced, and then takes the old one's name in one
// rename, so a full disk or a kill leaves the last good save as it was. The existing file
// is opened once, by the kernel, with the checks of an in-place open; the directory that
// holds it is kept by descriptor, and every later step is relative to it. The rename is
// made only where it keeps what the in-place write keeps (one link, the saver's own file,
// its group, no extended attributes); anything else, and any refusal on the way, writes
// in place through the descriptor that was opened and checked.
#ifndef QUELLSTROM_PLATFORM_SAVEFILE_H_
#define QUELLSTROM_PLATFORM_SAVEFILE_H_

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/io.h"
#include "platform/encoding.h"

namespace quellstrom::platform {

// The system calls a save goes through, each with the meaning and errno of its namesake.
// Tests replace some of them to make a step fail or to act in the middle of a save.
struct Filecalls {
  std::function<int(int dir, const char* path, int flags, mode_t mode)> openat;
  std::function<ssize_t(int fd, void* buffer, std::size_t size)> read;
  std::function<ssize_t(int fd, const void* buffer, std::size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd, mode_t mode)> fchmod;
  std::function<int(int fd, gid_t group)> fchgrp;  // fchown(fd, -1, group)
  std::function<int(int fd, off_t length)> ftruncate;
  std::function<int(int fd)> close;
  std::function<int(int dir, const char* path, struct stat* st, int flags)> fstatat;
  std::function<ssize_t(int dir, const char* path, char* buffer, std::size_t size)> readlinkat;
  std::function<int(int fromdir, const char* from, int todir, const char* to, int flags)> linkat;
  std::function<int(int fromdir, const char* from, int todir, const char* to)> renameat;
  std::function<int(int dir, const char* path, int flags)> unlinkat;
  std::function<ssize_t(int fd)> xattrsize;  // flistxattr(fd, nullptr, 0)
  // The level of the link protection /proc/sys/fs/<name>, or -1 when it cannot be read.
  std::function<int(const char* name)> protection;
  // Random bits for the names of temporary files.
  std::function<std::uint64_t()> entropy;

  // The calls of the C library and the kernel.
  static Filecalls system();
};

class Savefile : public engine::Savestore {
 public:
  // The save file in `directory` (the current directory by default), read in `charset`.
  // Messages always name the file "tarn7.savegame".
  explicit Savefile(Charset charset, std::string directory = ".",
                    Filecalls calls = Filecalls::system());

  // True when the entry, symbolic links followed, can be examined and is not a directory.
  bool exists() override;
  // The whole file decoded in the charset. Raises Fault "tarn7.savegame: openFile: ..." when
  // it cannot be opened, "tarn7.savegame: hGetContents: ..." when reading or decoding fails.
  Text read() override;
  // Replaces the content with `text`. Raises Fault "tarn7.savegame: openFile: ..." where an
  // in-place open would be refused, and "tarn7.savegame: hPutStr: ..." when writing or
  // syncing fails; the previous content is then kept, except when it was written in place.
  void write(std::string_view text) override;

 private:
  const Charset charset_;
  const std::string directory_;
  const std::string path_;
  const Filecalls calls_;
};  // class Savefile

}  // namespace quellstrom::platform

#endif  // QUELLSTROM_PLATFORM_SAVEFILE_H_
