// Tests of the wording of failed system calls.
#include "platform/syserror.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace quellstrom::platform {
namespace {

// Fixes the phrase for each listed errno through a table, and the layout of the whole message
// through three samples; messages elsewhere are compared word for word, so a changed phrase breaks
// more than these tests.
TEST(Syserror, NamesTheKindOfEachErrno) {
  const struct {
    int err;
    const char* kind;
  } kCases[] = {
      {EACCES, "permission denied"},
      {EPERM, "permission denied"},
      {EROFS, "permission denied"},
      {EDQUOT, "permission denied"},
      {EFBIG, "permission denied"},
      {ENOENT, "does not exist"},
      {ENXIO, "does not exist"},
      {EISDIR, "inappropriate type"},
      {ENOTDIR, "inappropriate type"},
      {ENOSPC, "resource exhausted"},
      {EMFILE, "resource exhausted"},
      {ENFILE, "resource exhausted"},
      {ENOMEM, "resource exhausted"},
      {EBUSY, "resource busy"},
      {ETXTBSY, "resource busy"},
      {EEXIST, "already exists"},
      {EINVAL, "invalid argument"},
      {ELOOP, "invalid argument"},
      {ENAMETOOLONG, "invalid argument"},
      {EILSEQ, "invalid argument"},
      {EBADF, "invalid argument"},
      {EIO, "hardware fault"},
      {EPIPE, "resource vanished"},
      {ECONNRESET, "resource vanished"},
      {EAGAIN, "failed"},
      {ECHILD, "failed"},
  };
  // The string_view is compared with the expected text by content, not by address. The errno is
  // printed because a failure would not otherwise tell its row.
  for (const auto& c : kCases) EXPECT_EQ(errorkind(c.err), c.kind) << c.err;
}

TEST(Syserror, WordsFileOperationKindAndSystemText) {
  EXPECT_EQ(syserror("tarn7.savegame", "openFile", EACCES),
            "tarn7.savegame: openFile: permission denied (Permission denied)");
  // The file part is copied as given, so a console stream needs no case of its own. The text in
  // brackets is the system's, here as in the C locale.
  EXPECT_EQ(syserror("<stdin>", "hGetLine", EISDIR),
            "<stdin>: hGetLine: inappropriate type (Is a directory)");
  EXPECT_EQ(syserror("<stdout>", "hPutChar", EPIPE),
            "<stdout>: hPutChar: resource vanished (Broken pipe)");
}

}  // namespace
}  // namespace quellstrom::platform
