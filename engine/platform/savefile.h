// The save slot "tarn7.savegame": its existence test, whole-file read and safe replacement.
//
// A save replaces the file by writing a temporary file beside its target, syncing it and
// renaming it over the target, so a save that fails halfway (a full disk) leaves the last
// good save as it was. Where no file can be made beside the target for lack of permission,
// and for a target that is not a regular file (a device, a pipe), the file is written in
// place instead.
#ifndef QUELLSTROM_ENGINE_PLATFORM_SAVEFILE_H_
#define QUELLSTROM_ENGINE_PLATFORM_SAVEFILE_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/io.h"
#include "engine/platform/encoding.h"

namespace quellstrom::engine {

// The system calls a save goes through, each with the meaning and errno of its namesake.
// Tests replace some of them to make a step fail.
struct Filecalls {
  std::function<int(const char* path, int flags, mode_t mode)> open;
  std::function<ssize_t(int fd, void* buffer, std::size_t size)> read;
  std::function<ssize_t(int fd, const void* buffer, std::size_t size)> write;
  std::function<int(int fd)> fsync;
  std::function<int(int fd, mode_t mode)> fchmod;
  std::function<int(int fd, off_t length)> ftruncate;
  std::function<int(int fd)> close;
  std::function<int(const char* from, const char* to)> rename;
  std::function<int(const char* path)> unlink;

  // The calls of the C library.
  static Filecalls system();
};

class Savefile : public Savestore {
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
  // Replaces the content with `text`. Raises Fault "tarn7.savegame: openFile: ..." when the
  // file cannot be opened for writing, and "tarn7.savegame: hPutStr: ..." when a later step
  // fails; the previous content is then kept, except when it was written in place.
  void write(std::string_view text) override;

 private:
  // Writes `text` over the open file `fd` itself; `truncate` for a regular file.
  void writeinplace(int fd, std::string_view text, bool truncate);
  // Writes `text` to a new file beside `target` and renames it over `target`, whose mode it
  // takes; clears `created` once the rename is done. False, with nothing changed, when no
  // file may be made there.
  bool replace(const std::string& target, mode_t mode, std::string_view text, bool& created);

  const Charset charset_;
  const std::string path_;
  const Filecalls calls_;
};  // class Savefile

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_PLATFORM_SAVEFILE_H_
