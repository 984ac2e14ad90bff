// Tests of the save slot on a real directory, with system calls made to fail on cue.
#include "engine/platform/savefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/testing.h"

namespace quellstrom::engine {
namespace {

using testing::faultof;

constexpr const char* kSave = "tarn7.savegame";

// A template for mkdtemp under TMPDIR when it is set, as mktemp(1) does, else under /tmp.
std::string scratchpattern(const std::string& prefix) {
  // An empty TMPDIR counts as unset; otherwise the scratch directory would land in the file
  // system's root.
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/" + prefix + ".XXXXXX";
}

// Gives each test a scratch directory of its own and a fixed umask, so the tests can list every
// entry and predict the mode of a new file.
class SavefileTest : public ::testing::Test {
 protected:
  SavefileTest() {
    // mkdtemp writes the name it chose over the X's, so the pattern must be a modifiable string.
    std::string pattern = scratchpattern("savefile_test");
    dir_ = mkdtemp(pattern.data());
    // The umask belongs to the whole process, so the old one is kept for the destructor to
    // restore.
    oldmask_ = umask(022);
  }
  ~SavefileTest() override {
    umask(oldmask_);
    std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void put(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before its mode changes.
    std::ofstream(path(name), std::ios::binary) << bytes;
    // The mode is set explicitly because the umask would trim that of a new file and an existing
    // file would keep its own.
    ASSERT_EQ(chmod(path(name).c_str(), mode), 0);
  }
  // Reads the raw bytes without going through Savefile, so a write is checked independently of
  // read. A missing file also gives an empty string.
  std::string slurp(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  mode_t modeof(const std::string& name) const {
    struct stat st;
    // lstat looks at a symbolic link itself, not at its target. The file type bits stay in the
    // result, so callers mask with 07777 to compare permissions.
    EXPECT_EQ(lstat(path(name).c_str(), &st), 0) << name;
    return st.st_mode;
  }
  // The names in the directory, so a left-over temporary file shows.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    DIR* d = opendir(dir_.c_str());
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(d);
    return names;
  }
  Savefile store(Filecalls calls = Filecalls::system(), const char* charset = "UTF-8") {
    return Savefile(Charset(charset), dir_, std::move(calls));
  }

  std::string dir_;
  mode_t oldmask_;
};

// --- exists ---

TEST_F(SavefileTest, ExistsForAnythingThatCanBeExaminedButADirectory) {
  EXPECT_FALSE(store().exists());
  ASSERT_EQ(mkdir(path(kSave).c_str(), 0755), 0);
  EXPECT_FALSE(store().exists());
  ASSERT_EQ(rmdir(path(kSave).c_str()), 0);
  // The link is there, but stat follows it and finds no target.
  ASSERT_EQ(symlink("nowhere/at/all", path(kSave).c_str()), 0);
  EXPECT_FALSE(store().exists());
  ASSERT_EQ(unlink(path(kSave).c_str()), 0);
  // Only a directory is turned down, so a pipe counts. It is examined without being opened, which
  // could block.
  ASSERT_EQ(mkfifo(path(kSave).c_str(), 0644), 0);
  EXPECT_TRUE(store().exists());
  ASSERT_EQ(unlink(path(kSave).c_str()), 0);
  put("real", "x");
  ASSERT_EQ(symlink("real", path(kSave).c_str()), 0);
  EXPECT_TRUE(store().exists());
}

// --- Round trips ---

TEST_F(SavefileTest, WritesAndReadsTheWholeText) {
  Savefile s = store();
  // The first save creates the file; the next one finds it there and replaces it.
  s.write("Gamestate {first}");
  EXPECT_EQ(s.read(), "Gamestate {first}");
  s.write("short");  // a shorter save leaves nothing of the longer one
  EXPECT_EQ(slurp(kSave), "short");
  EXPECT_EQ(entries(), std::set<std::string>{kSave});
  // The temporary file is made with 0600 and then given the mode of the file that the first open
  // created. That open is where the umask applies: 0666 less 022 is 0644.
  EXPECT_EQ(modeof(kSave) & 07777, 0644u);  // 0666 less the umask
}

TEST_F(SavefileTest, AReplacedSaveKeepsItsMode) {
  put(kSave, "old", 0600);
  store().write("new");
  EXPECT_EQ(slurp(kSave), "new");
  EXPECT_EQ(modeof(kSave) & 07777, 0600u);
}

TEST_F(SavefileTest, ASymbolicLinkIsFollowedAndStays) {
  ASSERT_EQ(mkdir(path("elsewhere").c_str(), 0755), 0);
  put("elsewhere/real", "old", 0640);
  // The save must resolve the link before renaming. A rename over the link's own path would put a
  // plain file in its place and leave "elsewhere/real" with the old text.
  ASSERT_EQ(symlink("elsewhere/real", path(kSave).c_str()), 0);
  store().write("new");
  EXPECT_TRUE(S_ISLNK(modeof(kSave)));
  EXPECT_EQ(slurp("elsewhere/real"), "new");
  EXPECT_EQ(modeof("elsewhere/real") & 07777, 0640u);
  EXPECT_EQ(entries(), (std::set<std::string>{"elsewhere", kSave}));
}

TEST_F(SavefileTest, AFifoIsWrittenInPlace) {
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0644), 0);
  ASSERT_EQ(symlink("pipe", path(kSave).c_str()), 0);
  // Holding this end open lets the save open the pipe for writing without waiting, and keeps the
  // bytes in the pipe until they are read below.
  int reader = open(path("pipe").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);  // no writer blocks
  ASSERT_GE(reader, 0);
  // The target is not a regular file, so the text goes straight to the descriptor, without
  // truncation or a temporary file.
  store().write("through the pipe");
  char buffer[64];
  ssize_t n = ::read(reader, buffer, sizeof buffer);
  close(reader);
  EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), "through the pipe");
  EXPECT_TRUE(S_ISFIFO(modeof("pipe")));
}

TEST_F(SavefileTest, ReadsALargeFileWhole) {
  std::string big(5'000'001, 'x');
  // A single odd byte inside the run of x's shows up data that was shifted or read into the wrong
  // place, which the length alone would not.
  big[123456] = 'y';
  put(kSave, big);
  EXPECT_EQ(store().read(), big);
}

TEST_F(SavefileTest, ReadsInTheGivenCharset) {
  // The single byte e9 is a whole letter in ISO-8859-1 and becomes the two bytes c3 a9 in UTF-8.
  put(kSave, "caf\xe9");
  EXPECT_EQ(store(Filecalls::system(), "ISO-8859-1").read(), "caf\xc3\xa9");
}

// --- Read failures ---

TEST_F(SavefileTest, ReadFailuresAreWorded) {
  EXPECT_EQ(faultof([&] { store().read(); }),
            "tarn7.savegame: openFile: does not exist (No such file or directory)");
  // A directory can be opened for reading; it is the read that fails, so the message names
  // hGetContents and not openFile.
  ASSERT_EQ(mkdir(path(kSave).c_str(), 0755), 0);
  EXPECT_EQ(faultof([&] { store().read(); }),
            "tarn7.savegame: hGetContents: inappropriate type (Is a directory)");
  ASSERT_EQ(rmdir(path(kSave).c_str()), 0);
  // The byte ff occurs nowhere in valid UTF-8, so here the read succeeds and the decoding fails.
  put(kSave, "Gamestate \xff");
  EXPECT_EQ(faultof([&] { store().read(); }),
            "tarn7.savegame: hGetContents: invalid argument (invalid byte sequence)");
  Filecalls denied = Filecalls::system();
  // The comma expression sets errno and yields -1, as a failing system call does.
  denied.open = [](const char*, int, mode_t) { return errno = EACCES, -1; };
  EXPECT_EQ(faultof([&] { store(denied).read(); }),
            "tarn7.savegame: openFile: permission denied (Permission denied)");
}

// --- Write failures ---

TEST_F(SavefileTest, ASaveThatCannotBeOpenedFailsAtTheOpen) {
  // The exclusive open reports that the entry exists, and the second open, without O_EXCL, then
  // fails because it is a directory.
  ASSERT_EQ(mkdir(path(kSave).c_str(), 0755), 0);
  EXPECT_EQ(faultof([&] { store().write("x"); }),
            "tarn7.savegame: openFile: inappropriate type (Is a directory)");
  ASSERT_EQ(rmdir(path(kSave).c_str()), 0);
  put(kSave, "old", 0444);
  Filecalls readonly = Filecalls::system();  // root would pass the permission bits
  readonly.open = [](const char* p, int flags, mode_t mode) {
    // Only the second open is refused. The exclusive one goes through and reports the existing
    // file, so the save knows it did not create it and must not remove it on failure.
    if ((flags & O_ACCMODE) == O_WRONLY && !(flags & O_EXCL)) return errno = EACCES, -1;
    return ::open(p, flags, mode);
  };
  EXPECT_EQ(faultof([&] { store(readonly).write("x"); }),
            "tarn7.savegame: openFile: permission denied (Permission denied)");
  EXPECT_EQ(slurp(kSave), "old");
}

// Which call fails and how; each must leave the old save and no temporary file.
struct Failing {
  const char* what;
  // Replaces the calls that are to fail. A plain function pointer is enough because the lambdas in
  // the table capture nothing.
  void (*arm)(Filecalls&);
  const char* message;
};

TEST_F(SavefileTest, AFailureAfterTheOpenKeepsThePreviousSave) {
  const Failing kCases[] = {
      {"a write that fills the disk halfway",
       [](Filecalls& c) {
         c.write = [](int fd, const void* b, std::size_t n) -> ssize_t {
           // The flag flips on every call: the first call writes half, 100000 of the 200000 bytes,
           // and the second fails. It is then back at its starting value.
           static bool first = true;
           if ((first = !first)) return errno = ENOSPC, -1;
           return ::write(fd, b, n / 2);
         };
       },
       "tarn7.savegame: hPutStr: resource exhausted (No space left on device)"},
      {"a file size limit",
       [](Filecalls& c) {
         c.write = [](int, const void*, std::size_t) -> ssize_t { return errno = EFBIG, -1; };
       },
       "tarn7.savegame: hPutStr: permission denied (File too large)"},
      {"a sync that fails", [](Filecalls& c) { c.fsync = [](int) { return errno = EIO, -1; }; },
       "tarn7.savegame: hPutStr: hardware fault (Input/output error)"},
      {"a rename that fails",
       [](Filecalls& c) { c.rename = [](const char*, const char*) { return errno = EBUSY, -1; }; },
       "tarn7.savegame: hPutStr: resource busy (Device or resource busy)"},
      {"a temporary file that cannot be made for lack of room",
       [](Filecalls& c) {
         c.open = [](const char* p, int flags, mode_t mode) {
           // Lack of room is not a refusal by permission, so the save fails instead of falling
           // back to writing in place, which would have truncated the old save.
           if (std::string(p).ends_with(".tmp")) return errno = ENOSPC, -1;
           return ::open(p, flags, mode);
         };
       },
       "tarn7.savegame: hPutStr: resource exhausted (No space left on device)"},
  };
  // Old and new differ in both letter and length, so even a partly replaced file would be noticed.
  const std::string kOld(100000, 'o');
  for (const Failing& c : kCases) {
    // Every case starts from the same old save and, below, from a fresh set of working calls.
    put(kSave, kOld, 0640);
    Filecalls calls = Filecalls::system();
    c.arm(calls);
    EXPECT_EQ(faultof([&] { store(calls).write(std::string(200000, 'n')); }), c.message) << c.what;
    EXPECT_EQ(slurp(kSave), kOld) << c.what;
    EXPECT_EQ(modeof(kSave) & 07777, 0640u) << c.what;
    EXPECT_EQ(entries(), std::set<std::string>{kSave}) << c.what;
  }
}

TEST_F(SavefileTest, AFailedFirstSaveLeavesNoFile) {
  Filecalls calls = Filecalls::system();
  calls.fsync = [](int) { return errno = EIO, -1; };
  EXPECT_EQ(faultof([&] { store(calls).write("x"); }),
            "tarn7.savegame: hPutStr: hardware fault (Input/output error)");
  // Two files have to go: the temporary one, and the empty save that the exclusive open made
  // before anything was written.
  EXPECT_EQ(entries(), std::set<std::string>{});
}

// Some file systems refuse to sync a directory; the save is in place by then and stands.
TEST_F(SavefileTest, ADirectoryThatCannotBeSyncedKeepsTheNewSave) {
  put(kSave, "old", 0600);
  Filecalls calls = Filecalls::system();
  calls.fsync = [](int fd) {
    struct stat st;
    // The sync of the temporary file must succeed for the rename to be reached, so only a
    // directory's descriptor gets the error.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return errno = EINVAL, -1;
    return ::fsync(fd);
  };
  store(calls).write("new");
  EXPECT_EQ(slurp(kSave), "new");
  EXPECT_EQ(entries(), std::set<std::string>{kSave});
}

TEST_F(SavefileTest, WithoutLeaveToMakeATemporaryFileTheSaveIsWrittenInPlace) {
  // The old text is longer than the new, so a missing truncation would leave its tail behind.
  put(kSave, "a longer old save", 0600);
  Filecalls calls = Filecalls::system();
  calls.open = [](const char* p, int flags, mode_t mode) {
    // A refusal by permission makes replace give up with nothing changed, and the save then writes
    // over the file itself.
    if (std::string(p).ends_with(".tmp")) return errno = EACCES, -1;
    return ::open(p, flags, mode);
  };
  store(calls).write("new");
  EXPECT_EQ(slurp(kSave), "new");
  EXPECT_EQ(modeof(kSave) & 07777, 0600u);

  // The refusal of temporary files is still in force, so this save also goes in place: the file is
  // truncated first, and then the write fails.
  calls.write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
  EXPECT_EQ(faultof([&] { store(calls).write("newer"); }),
            "tarn7.savegame: hPutStr: resource exhausted (No space left on device)");
  EXPECT_EQ(slurp(kSave), "");  // in place, a failed write loses the old save
}

}  // namespace
}  // namespace quellstrom::engine
