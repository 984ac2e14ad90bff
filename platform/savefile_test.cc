// Tests of the save slot on a real directory, with system calls made to fail on cue.
#include "platform/savefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/testing.h"

namespace quellstrom::platform {
namespace {

using engine::testing::faultof;

// Drives Savefile against a scratch directory that is new for every test, then looks at the bytes,
// mode, inode and names left there. Tests that need trouble start from a table of the real system
// calls and replace single members with lambdas that set errno and return -1, or that change the
// directory at just that moment. The fixture's store() hands the table to a new Savefile, and a
// fault is compared as its whole message. An unchanged inode means the save was written in place,
// a new one that it was replaced by a rename.
constexpr const char* kSave = "tarn7.savegame";
// Serves as user and as group id for files given to someone else. The chown calls that use it run
// only as root, since others may not give files away.
constexpr int kNobody = 65534;

// Whether an open makes the new file of a save: an unnamed one, or one under a temporary name.
bool maketemporary(const char* path, int flags) {
  // O_TMPFILE contains the bit of O_DIRECTORY, so the whole mask is compared; a test for any
  // common bit would also catch the plain open of a directory.
  return (flags & O_TMPFILE) == O_TMPFILE || std::string(path).starts_with(".tarn7-");
}

// A template for mkdtemp under TMPDIR when it is set, as mktemp(1) does, else under /tmp.
std::string scratchpattern(const std::string& prefix) {
  // An unset and an empty TMPDIR both lead to /tmp, giving for instance /tmp/savefile_test.XXXXXX.
  // The six X's have to stay last, as mkdtemp requires.
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/" + prefix + ".XXXXXX";
}

// GoogleTest builds one fixture object per test, so no test sees the files of another. path() has
// to be public: the lambdas in the case tables reach it through a SavefileTest&, which a derived
// test class could not do with a protected member.
class SavefileTest : public ::testing::Test {
 public:
  SavefileTest() {
    std::string pattern = scratchpattern("savefile_test");
    // mkdtemp writes the chosen name over the X's, so it needs a writable string that belongs to
    // this function; dir_ then keeps a copy.
    dir_ = mkdtemp(pattern.data());
    // The mask decides the mode of new files: 0666 less 022 is the 0644 that the tests expect,
    // whatever mask the runner started with. It belongs to the whole process, so the destructor
    // puts the old one back.
    oldmask_ = umask(022);
  }
  ~SavefileTest() override {
    umask(oldmask_);
    // The quotes keep a TMPDIR with spaces in one piece. rm removes symbolic links themselves and
    // does not follow them.
    std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // An existing file is truncated and keeps its inode, owner and links. The chmod sets the mode
  // exactly: the 0666 asked for in one test would come out as 0644 under the umask. The stream is
  // a temporary, so it is flushed and closed before the chmod.
  void put(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream(path(name), std::ios::binary) << bytes;
    ASSERT_EQ(chmod(path(name).c_str(), mode), 0);
  }
  // Follows links. A missing file reads as an empty string, just like an empty one, so tests that
  // must tell them apart look at entries() too.
  std::string slurp(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // lstat examines a link itself, not its target, which lets tests check that the link is still a
  // link. The result holds the file type as well, hence the & 07777 where only permissions count.
  mode_t modeof(const std::string& name) const {
    struct stat st;
    EXPECT_EQ(lstat(path(name).c_str(), &st), 0) << name;
    return st.st_mode;
  }
  // The names in the directory, so a left-over temporary file shows.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    DIR* d = opendir(dir_.c_str());
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      // Names with a leading dot stay in, since temporary names start with one. Subdirectories are
      // listed but not entered.
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(d);
    return names;
  }
  // The table comes by value, so a test can pass the same one again after arming another call, and
  // no Savefile sees a later change to it.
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
  // A link that leads nowhere counts as no save, so the answer is about the target and not about
  // the link. The fifo below shows that the target need not be a regular file.
  ASSERT_EQ(symlink("nowhere/at/all", path(kSave).c_str()), 0);
  EXPECT_FALSE(store().exists());
  ASSERT_EQ(unlink(path(kSave).c_str()), 0);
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
  s.write("Gamestate {first}");
  EXPECT_EQ(s.read(), "Gamestate {first}");
  s.write("short");  // a shorter save leaves nothing of the longer one
  EXPECT_EQ(slurp(kSave), "short");
  EXPECT_EQ(entries(), std::set<std::string>{kSave});
  EXPECT_EQ(modeof(kSave) & 07777, 0644u);  // 0666 less the umask
}

TEST_F(SavefileTest, AReplacedSaveKeepsItsMode) {
  // 0600 differs from the 0644 that a new file gets under the umask, so the check fails if the
  // mode is not carried over.
  put(kSave, "old", 0600);
  store().write("new");
  EXPECT_EQ(slurp(kSave), "new");
  EXPECT_EQ(modeof(kSave) & 07777, 0600u);
}

TEST_F(SavefileTest, ASymbolicLinkIsFollowedAndStays) {
  ASSERT_EQ(mkdir(path("elsewhere").c_str(), 0755), 0);
  put("elsewhere/real", "old", 0640);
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
  // Opening a fifo for writing alone waits for a reader, so the test holds both ends itself.
  // O_NONBLOCK makes the read below return -1 instead of hanging if nothing was written.
  int reader = open(path("pipe").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);  // no writer blocks
  ASSERT_GE(reader, 0);
  // The 16 bytes fit into the pipe's buffer, so the write can finish before this same thread reads
  // them.
  store().write("through the pipe");
  char buffer[64];
  ssize_t n = ::read(reader, buffer, sizeof buffer);
  close(reader);
  // A read that returned -1 must not become a length: as an unsigned size it would be huge.
  EXPECT_EQ(std::string(buffer, n > 0 ? n : 0), "through the pipe");
  EXPECT_TRUE(S_ISFIFO(modeof("pipe")));
}

TEST_F(SavefileTest, ReadsALargeFileWhole) {
  // The odd length ends in a partial block for any even buffer size, and the single y shows bytes
  // that were moved, dropped or repeated.
  std::string big(5'000'001, 'x');
  big[123456] = 'y';
  put(kSave, big);
  EXPECT_EQ(store().read(), big);
}

TEST_F(SavefileTest, ReadsInTheGivenCharset) {
  // The byte e9 is a whole character in ISO-8859-1 but only the start of a sequence in UTF-8. It
  // comes back as the two bytes c3 a9, so the text handed on is UTF-8.
  put(kSave, "caf\xe9");
  EXPECT_EQ(store(Filecalls::system(), "ISO-8859-1").read(), "caf\xc3\xa9");
}

// --- Read failures ---

TEST_F(SavefileTest, ReadFailuresAreWorded) {
  EXPECT_EQ(faultof([&] { store().read(); }),
            "tarn7.savegame: openFile: does not exist (No such file or directory)");
  // A directory can be opened for reading and refuses only the read itself, so the message names
  // hGetContents and not openFile.
  ASSERT_EQ(mkdir(path(kSave).c_str(), 0755), 0);
  EXPECT_EQ(faultof([&] { store().read(); }),
            "tarn7.savegame: hGetContents: inappropriate type (Is a directory)");
  ASSERT_EQ(rmdir(path(kSave).c_str()), 0);
  // The byte ff occurs nowhere in valid UTF-8, so this fault comes from decoding, after every
  // system call went well.
  put(kSave, "Gamestate \xff");
  EXPECT_EQ(faultof([&] { store().read(); }),
            "tarn7.savegame: hGetContents: invalid argument (invalid byte sequence)");
  Filecalls denied = Filecalls::system();
  // The comma binds more loosely than the assignment: errno is set first, then -1 is returned. The
  // other failing lambdas use the same form.
  denied.openat = [](int, const char*, int, mode_t) { return errno = EACCES, -1; };
  EXPECT_EQ(faultof([&] { store(denied).read(); }),
            "tarn7.savegame: openFile: permission denied (Permission denied)");
}

// --- Write failures ---

TEST_F(SavefileTest, ASaveThatCannotBeOpenedFailsAtTheOpen) {
  // Unlike reading, opening a directory for writing fails at once, so here the operation is
  // openFile.
  ASSERT_EQ(mkdir(path(kSave).c_str(), 0755), 0);
  EXPECT_EQ(faultof([&] { store().write("x"); }),
            "tarn7.savegame: openFile: inappropriate type (Is a directory)");
  ASSERT_EQ(rmdir(path(kSave).c_str()), 0);
  put(kSave, "old", 0444);
  Filecalls readonly = Filecalls::system();  // root would pass the permission bits
  readonly.openat = [](int dir, const char* p, int flags, mode_t mode) {
    // The access mode is a small number and not a set of flags, so it is cut out with O_ACCMODE
    // before the comparison. Other opens go through to the kernel.
    if (std::string(p) == kSave && (flags & O_ACCMODE) == O_WRONLY) return errno = EACCES, -1;
    return ::openat(dir, p, flags, mode);
  };
  EXPECT_EQ(faultof([&] { store(readonly).write("x"); }),
            "tarn7.savegame: openFile: permission denied (Permission denied)");
  EXPECT_EQ(slurp(kSave), "old");
}

// Which call fails and how; each must leave the old save and no temporary file.
struct Failing {
  const char* what;
  // A plain function pointer takes only lambdas without captures, so a case that needs memory
  // between calls keeps it in a static.
  void (*arm)(Filecalls&);
  const char* message;
};

TEST_F(SavefileTest, AFailureAfterTheOpenKeepsThePreviousSave) {
  const Failing kCases[] = {
      {"a write that fills the disk halfway",
       [](Filecalls& c) {
         c.write = [](int fd, const void* b, std::size_t n) -> ssize_t {
           static bool first = true;
           // The flag flips at each call. The first call turns it to false and writes half of what
           // it was given, the second turns it back to true and fails. If all 200000 bytes are
           // offered at once, 100000 are written before the disk is full.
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
      {"a new file that cannot be made for lack of room",
       [](Filecalls& c) {
         c.openat = [](int dir, const char* p, int flags, mode_t mode) {
           // Lack of room is reported and does not lead to a write in place, as a refusal with
           // EACCES would: that would empty the old save with no room for the new one.
           if (maketemporary(p, flags)) return errno = ENOSPC, -1;
           return ::openat(dir, p, flags, mode);
         };
       },
       "tarn7.savegame: hPutStr: resource exhausted (No space left on device)"},
      {"a quota that runs out as the new name is made",
       [](Filecalls& c) {
         // The data is written by now and only the name is missing, yet the fault still carries
         // the operation hPutStr.
         c.linkat = [](int, const char*, int, const char*, int) { return errno = EDQUOT, -1; };
       },
       "tarn7.savegame: hPutStr: permission denied (Disk quota exceeded)"},
  };
  // Old and new text differ in letter and in length, so a save that was overwritten in part, cut
  // short or extended cannot pass for the old one.
  const std::string kOld(100000, 'o');
  for (const Failing& c : kCases) {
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
  // With no earlier save to keep, the right outcome is an empty directory, not an empty or partial
  // save.
  calls.fsync = [](int) { return errno = EIO, -1; };
  EXPECT_EQ(faultof([&] { store(calls).write("x"); }),
            "tarn7.savegame: hPutStr: hardware fault (Input/output error)");
  EXPECT_EQ(entries(), std::set<std::string>{});
}

// Some file systems refuse to sync a directory; the save is in place by then and stands.
TEST_F(SavefileTest, ADirectoryThatCannotBeSyncedKeepsTheNewSave) {
  put(kSave, "old", 0600);
  Filecalls calls = Filecalls::system();
  calls.fsync = [](int fd) {
    struct stat st;
    // Only descriptors of directories fail. The new file's own sync is real, so the save gets past
    // it and meets the error at the directory.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return errno = EINVAL, -1;
    return ::fsync(fd);
  };
  store(calls).write("new");
  EXPECT_EQ(slurp(kSave), "new");
  EXPECT_EQ(entries(), std::set<std::string>{kSave});
}

TEST_F(SavefileTest, WithoutLeaveToMakeATemporaryFileTheSaveIsWrittenInPlace) {
  // The old text is longer on purpose. Written over it without truncation, the three bytes of the
  // new save would give "newonger old save".
  put(kSave, "a longer old save", 0600);
  Filecalls calls = Filecalls::system();
  calls.openat = [](int dir, const char* p, int flags, mode_t mode) {
    if (maketemporary(p, flags)) return errno = EACCES, -1;
    return ::openat(dir, p, flags, mode);
  };
  store(calls).write("new");
  EXPECT_EQ(slurp(kSave), "new");
  EXPECT_EQ(modeof(kSave) & 07777, 0600u);

  // openat is still armed from above, so this save goes in place too and has emptied the file
  // before its first write fails.
  calls.write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
  EXPECT_EQ(faultof([&] { store(calls).write("newer"); }),
            "tarn7.savegame: hPutStr: resource exhausted (No space left on device)");
  EXPECT_EQ(slurp(kSave), "");  // in place, a failed write loses the old save
}

// --- What the new file keeps, and where the save writes in place instead ---

TEST_F(SavefileTest, TheNewFileTakesThePermissionBitsOnlyAndTheGroup) {
  put(kSave, "old");
  if (geteuid() == 0) {
    // As root, the group is set to one that a new file would not get by itself, so the group check
    // at the end shows that it was carried over.
    ASSERT_EQ(chown(path(kSave).c_str(), 0, kNobody), 0);
  }
  ASSERT_EQ(chmod(path(kSave).c_str(), 04750), 0);  // after the chown, which clears it
  struct stat before;
  ASSERT_EQ(stat(path(kSave).c_str(), &before), 0);
  store().write("new");
  struct stat after;
  ASSERT_EQ(stat(path(kSave).c_str(), &after), 0);
  EXPECT_EQ(slurp(kSave), "new");
  // Old and new file exist side by side until the rename, so they cannot have the same inode
  // number.
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a rename";
  // 04750 less the setuid bit is 0750: the bits for owner, group and others are kept.
  EXPECT_EQ(after.st_mode & 07777, 0750u) << "never a setuid bit on a new file";
  EXPECT_EQ(after.st_gid, before.st_gid);
}

// Each of these files would lose something to a rename, so the save writes it in place.
TEST_F(SavefileTest, AFileARenameWouldChangeIsWrittenInPlace) {
  struct Case {
    const char* what;
    // prepare changes the file on disk, while arm changes the calls. The lambdas have no captures,
    // so the fixture comes in as an argument.
    void (*prepare)(SavefileTest& t);
    void (*arm)(Filecalls& c);
  };
  const Case kCases[] = {
      {"a second hard link",
       [](SavefileTest& t) { ASSERT_EQ(link(t.path(kSave).c_str(), t.path("other").c_str()), 0); },
       [](Filecalls&) {}},
      {"an extended attribute",
       [](SavefileTest& t) {
         // A new file would start without this attribute, and a rename would drop it together with
         // the old inode.
         if (setxattr(t.path(kSave).c_str(), "user.kept", "1", 1, 0) != 0)
           GTEST_SKIP() << "this file system takes no user attributes";
       },
       [](Filecalls&) {}},
      {"another user's file",
       [](SavefileTest& t) {
         if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
         ASSERT_EQ(chown(t.path(kSave).c_str(), kNobody, kNobody), 0);
       },
       [](Filecalls&) {}},
      {"a group the new file may not take",
       [](SavefileTest& t) {
         if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file away";
         // The owner stays root, so the case rests on the group alone: the new file needs a change
         // of group, and the armed fchgrp refuses it.
         ASSERT_EQ(chown(t.path(kSave).c_str(), 0, kNobody), 0);
       },
       [](Filecalls& c) { c.fchgrp = [](int, gid_t) { return errno = EPERM, -1; }; }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    put(kSave, "a longer old save", 0640);
    c.prepare(*this);
    // GTEST_SKIP inside a lambda leaves only that lambda, so the loop has to ask here. The return
    // ends the whole test, and later cases do not run either.
    if (IsSkipped()) return;
    struct stat before;
    ASSERT_EQ(stat(path(kSave).c_str(), &before), 0);
    Filecalls calls = Filecalls::system();
    c.arm(calls);
    store(calls).write("new");
    struct stat after;
    ASSERT_EQ(stat(path(kSave).c_str(), &after), 0);
    EXPECT_EQ(slurp(kSave), "new");
    EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // In the first case this is still 2; a rename would have left the other name alone with the
    // old inode.
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    // The names differ by case, as only the first one makes a second link, so this looks just for
    // temporary ones.
    for (const std::string& name : entries()) EXPECT_FALSE(name.starts_with(".tarn7-")) << name;
    // Both names have to go, or put() would open the same inode again and pass its link, attribute
    // or owner on to the next case. Where there is no second name, the unlink fails without
    // effect.
    unlink(path("other").c_str());
    unlink(path(kSave).c_str());
  }
}

// A refusal while the new file is made or put in place writes in place instead of failing.
TEST_F(SavefileTest, ARefusedReplacementWritesInPlace) {
  struct Case {
    const char* what;
    void (*arm)(Filecalls& c);
  };
  // The errno decides, not the call: linkat with EDQUOT is a failure of the save in the test
  // further up, while linkat with EMLINK here only leads to a write in place.
  const Case kCases[] = {
      {"a rename refused over a mount point",
       [](Filecalls& c) {
         // The new file already has a temporary name when the rename is refused, so the entries
         // check below also shows that this name is taken away again.
         c.renameat = [](int, const char*, int, const char*) { return errno = EBUSY, -1; };
       }},
      {"a rename across devices",
       [](Filecalls& c) {
         c.renameat = [](int, const char*, int, const char*) { return errno = EXDEV, -1; };
       }},
      {"a sticky directory that refuses the rename",
       [](Filecalls& c) {
         c.renameat = [](int, const char*, int, const char*) { return errno = EPERM, -1; };
       }},
      {"no new file allowed in the directory",
       [](Filecalls& c) {
         c.openat = [](int dir, const char* p, int flags, mode_t mode) {
           if (maketemporary(p, flags)) return errno = EACCES, -1;
           return ::openat(dir, p, flags, mode);
         };
       }},
      {"a read-only directory",
       [](Filecalls& c) {
         c.openat = [](int dir, const char* p, int flags, mode_t mode) {
           if (maketemporary(p, flags)) return errno = EROFS, -1;
           return ::openat(dir, p, flags, mode);
         };
       }},
      {"a name too long",
       [](Filecalls& c) {
         c.linkat = [](int, const char*, int, const char*, int) {
           return errno = ENAMETOOLONG, -1;
         };
       }},
      {"too many links",
       [](Filecalls& c) {
         c.linkat = [](int, const char*, int, const char*, int) { return errno = EMLINK, -1; };
       }},
      {"every temporary name taken",
       [](Filecalls& c) {
         // Since no try ever succeeds, the search for a free name must give up by itself, or this
         // case would never end.
         c.linkat = [](int, const char*, int, const char*, int) { return errno = EEXIST, -1; };
       }},
      {"a mode that cannot be set",
       [](Filecalls& c) { c.fchmod = [](int, mode_t) { return errno = EPERM, -1; }; }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    put(kSave, "a longer old save", 0600);
    Filecalls calls = Filecalls::system();
    c.arm(calls);
    store(calls).write("new");
    EXPECT_EQ(slurp(kSave), "new");
    EXPECT_EQ(modeof(kSave) & 07777, 0600u);
    EXPECT_EQ(entries(), std::set<std::string>{kSave});
  }
}

// Once the new save has its name, nothing that follows is reported as a failure.
TEST_F(SavefileTest, ACloseThatFailsAfterTheRenameIsNoFailure) {
  put(kSave, "old", 0600);
  Filecalls calls = Filecalls::system();
  // The descriptor is really closed before the error is reported, so none leaks. Each close
  // reports EIO, also those after the save is in place.
  calls.close = [](int fd) {
    ::close(fd);
    return errno = EIO, -1;
  };
  store(calls).write("new");
  EXPECT_EQ(slurp(kSave), "new");
  EXPECT_EQ(entries(), std::set<std::string>{kSave});
}

TEST_F(SavefileTest, AnInPlaceWriteReportsAFaultShownOnlyByTheSync) {
  put(kSave, "old", 0600);
  ASSERT_EQ(link(path(kSave).c_str(), path("other").c_str()), 0);  // so no rename is made
  Filecalls calls = Filecalls::system();
  // The write calls succeed and only the sync fails. In place there is no old copy to fall back
  // on, so the error has to reach the caller.
  calls.fsync = [](int) { return errno = EIO, -1; };
  EXPECT_EQ(faultof([&] { store(calls).write("new"); }),
            "tarn7.savegame: hPutStr: hardware fault (Input/output error)");
}

// --- Links, and the name changing under the save ---

// Another user swaps the link while the new file is written: the save still replaces only
// the file it opened and checked, never what the link leads to by then.
TEST_F(SavefileTest, ALinkSwappedDuringTheSaveChangesNothingElse) {
  ASSERT_EQ(mkdir(path("mine").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(path("theirs").c_str(), 0755), 0);
  put("mine/save", "old", 0600);
  put("theirs/precious", "precious", 0444);
  ASSERT_EQ(symlink("mine/save", path(kSave).c_str()), 0);
  std::string link = path(kSave), bait = path("theirs/precious"), swap = path("swap");
  Filecalls calls = Filecalls::system();
  // The swap happens inside the first write, after the link was followed and the file opened. The
  // captured strings live until the save returns.
  calls.write = [&](int fd, const void* b, std::size_t n) {
    ::unlink(swap.c_str());
    EXPECT_EQ(::symlink(bait.c_str(), swap.c_str()), 0);
    // rename puts the new link over the old one in one step, so the name is never missing in
    // between.
    EXPECT_EQ(::rename(swap.c_str(), link.c_str()), 0);
    return ::write(fd, b, n);
  };
  store(calls).write("new");
  EXPECT_EQ(slurp("theirs/precious"), "precious");
  EXPECT_EQ(modeof("theirs/precious") & 07777, 0444u);
  // The new text reaches the file that the link led to at the start, although the link now leads
  // to the other one.
  EXPECT_EQ(slurp("mine/save"), "new");
  EXPECT_EQ(entries(), (std::set<std::string>{"mine", "theirs", kSave}));
}

// Swapped between the look-up and the open, the name leads to another file than the one
// found: the save writes in place what the kernel opened, as an in-place save would.
TEST_F(SavefileTest, ALinkSwappedBeforeTheOpenIsWrittenInPlace) {
  put("first", "first", 0600);
  put("second", "second", 0600);
  ASSERT_EQ(symlink("first", path(kSave).c_str()), 0);
  std::string link = path(kSave), second = path("second");
  Filecalls calls = Filecalls::system();
  calls.openat = [&](int dir, const char* p, int flags, mode_t mode) {
    // The look-up has already found the first file when this open comes; swapping here makes the
    // kernel open the second one.
    if (std::string(p) == kSave && (flags & O_ACCMODE) == O_WRONLY) {
      ::unlink(link.c_str());
      EXPECT_EQ(::symlink("second", link.c_str()), 0);
    }
    return ::openat(dir, p, flags, mode);
  };
  struct stat before;
  ASSERT_EQ(stat(second.c_str(), &before), 0);
  store(calls).write("new");
  EXPECT_EQ(slurp("first"), "first");
  EXPECT_EQ(slurp("second"), "new");
  struct stat after;
  ASSERT_EQ(stat(second.c_str(), &after), 0);
  // Same inode: the second file was written and not replaced, since it is not the one that was
  // looked up.
  EXPECT_EQ(after.st_ino, before.st_ino);
}

// A file put at the name while the new copy is written is not the one that was checked, so
// the save does not rename over it; it writes where it opened, as an in-place save does.
TEST_F(SavefileTest, AFilePutAtTheNameDuringTheSaveIsNotReplaced) {
  put(kSave, "old", 0600);
  Filecalls calls = Filecalls::system();
  calls.write = [&](int fd, const void* b, std::size_t n) {
    put("intruder", "theirs");
    // This takes the only name from the file the save had opened. The new text goes into that
    // nameless file, which is why the name shows only the other text at the end.
    EXPECT_EQ(::rename(path("intruder").c_str(), path(kSave).c_str()), 0);
    return ::write(fd, b, n);
  };
  store(calls).write("new");
  EXPECT_EQ(slurp(kSave), "theirs");
  EXPECT_EQ(entries(), std::set<std::string>{kSave});
}

TEST_F(SavefileTest, ALinkThatLeadsNowhereGetsItsTargetWholeOrNotAtAll) {
  ASSERT_EQ(mkdir(path("elsewhere").c_str(), 0755), 0);
  ASSERT_EQ(symlink("elsewhere/later", path(kSave).c_str()), 0);
  Filecalls full = Filecalls::system();
  full.write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
  EXPECT_EQ(faultof([&] { store(full).write("new"); }),
            "tarn7.savegame: hPutStr: resource exhausted (No space left on device)");
  EXPECT_EQ(entries(), (std::set<std::string>{"elsewhere", kSave}));
  // entries() does not look into subdirectories, so the target is checked on its own.
  EXPECT_FALSE(std::filesystem::exists(path("elsewhere/later")));
  store().write("new");
  EXPECT_EQ(slurp("elsewhere/later"), "new");
  EXPECT_TRUE(S_ISLNK(modeof(kSave)));
  EXPECT_EQ(modeof("elsewhere/later") & 07777, 0644u);
}

TEST_F(SavefileTest, ALinkToALongNameIsReplaced) {
  // 244 bytes fit the usual limit of 255 for one name but leave little room to add anything to it.
  std::string longname(244, 'l');
  put(longname, "old", 0600);
  ASSERT_EQ(symlink(longname.c_str(), path(kSave).c_str()), 0);
  store().write("new");
  EXPECT_EQ(slurp(longname), "new");
  EXPECT_EQ(entries(), (std::set<std::string>{longname, kSave}));
}

TEST_F(SavefileTest, LinksAreRefusedAsTheOpenRefusesThem) {
  ASSERT_EQ(symlink("loop", path(kSave).c_str()), 0);
  ASSERT_EQ(symlink(kSave, path("loop").c_str()), 0);
  EXPECT_EQ(faultof([&] { store().write("x"); }),
            "tarn7.savegame: openFile: invalid argument (Too many levels of symbolic links)");
  ASSERT_EQ(unlink(path(kSave).c_str()), 0);
  // Here a directory on the way is missing, not just the last name as in the test of a link that
  // leads nowhere, so no file can be made and the open's error is reported.
  ASSERT_EQ(symlink("no/such/dir/file", path(kSave).c_str()), 0);
  EXPECT_EQ(faultof([&] { store().write("x"); }),
            "tarn7.savegame: openFile: does not exist (No such file or directory)");
  EXPECT_EQ(entries(), (std::set<std::string>{"loop", kSave}));
}

// In a sticky directory that everyone may write, the save follows another user's link and
// writes over another user's file only where the kernel's protections would let it.
TEST_F(SavefileTest, ASharedDirectoryKeepsTheKernelsProtections) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make entries of another user";
  ASSERT_EQ(chmod(dir_.c_str(), 01777), 0);
  Filecalls on = Filecalls::system();
  // The answer is fixed at 1 or 0 whatever is asked, so one run covers both settings.
  on.protection = [](const char*) { return 1; };
  Filecalls off = Filecalls::system();
  off.protection = [](const char*) { return 0; };

  ASSERT_EQ(symlink("target", path(kSave).c_str()), 0);
  // lchown changes the link itself; chown would follow it to a target that does not exist yet.
  ASSERT_EQ(lchown(path(kSave).c_str(), kNobody, kNobody), 0);
  EXPECT_EQ(faultof([&] { store(on).write("x"); }),
            "tarn7.savegame: openFile: permission denied (Permission denied)");
  EXPECT_EQ(entries(), std::set<std::string>{kSave});
  store(off).write("x");
  EXPECT_EQ(slurp("target"), "x");
  ASSERT_EQ(unlink(path(kSave).c_str()), 0);
  ASSERT_EQ(unlink(path("target").c_str()), 0);

  // The mode lets everyone write, so the refusal below comes from the ownership and not from the
  // permission bits.
  put(kSave, "theirs", 0666);
  ASSERT_EQ(chown(path(kSave).c_str(), kNobody, kNobody), 0);
  EXPECT_EQ(faultof([&] { store(on).write("x"); }),
            "tarn7.savegame: openFile: permission denied (Permission denied)");
  EXPECT_EQ(slurp(kSave), "theirs");
  store(off).write("x");
  EXPECT_EQ(slurp(kSave), "x");
  struct stat st;
  ASSERT_EQ(stat(path(kSave).c_str(), &st), 0);
  // A new file made by root would belong to root, so the unchanged owner shows that none was made.
  EXPECT_EQ(st.st_uid, static_cast<uid_t>(kNobody)) << "written in place, still theirs";
}

// --- Two games sharing the slot ---

// Game A's save fails after game B's save went through: A takes away only its own file.
TEST_F(SavefileTest, AFailingSaveLeavesAnotherGamesSave) {
  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "a first save" : "a save over an old one");
    // Removes what game B saved in the round before, so the first case starts without a save.
    unlink(path(kSave).c_str());
    if (!first) put(kSave, "old", 0600);
    Filecalls calls = Filecalls::system();
    calls.write = [&](int, const void*, std::size_t) -> ssize_t {
      // Game B's whole save runs inside game A's write. store() takes a table of real calls, so it
      // does not come back into this lambda.
      store().write("game B");
      return errno = ENOSPC, -1;
    };
    EXPECT_EQ(faultof([&] { store(calls).write("game A"); }),
              "tarn7.savegame: hPutStr: resource exhausted (No space left on device)");
    EXPECT_EQ(slurp(kSave), "game B");
    EXPECT_EQ(entries(), std::set<std::string>{kSave});
  }
}

// A file made at the name while a first save writes is replaced as an old save would be.
TEST_F(SavefileTest, AFileMadeDuringAFirstSaveIsReplaced) {
  Filecalls calls = Filecalls::system();
  bool made = false;
  calls.write = [&](int fd, const void* b, std::size_t n) {
    // The flag lets the file appear only once, however many writes the save needs. Nothing was at
    // the name when this save began, so unlike the intruder above the file is replaced.
    if (!made) made = true, put(kSave, "meanwhile", 0600);
    return ::write(fd, b, n);
  };
  store(calls).write("mine");
  EXPECT_EQ(slurp(kSave), "mine");
  EXPECT_EQ(entries(), std::set<std::string>{kSave});
}

// --- Without unnamed files: temporary names ---

Filecalls withoutunnamed() {
  Filecalls calls = Filecalls::system();
  calls.openat = [](int dir, const char* p, int flags, mode_t mode) {
    // EOPNOTSUPP is how a file system without unnamed files answers. Opens under a temporary name
    // must go through, so maketemporary() would refuse too much here.
    if ((flags & O_TMPFILE) == O_TMPFILE) return errno = EOPNOTSUPP, -1;
    return ::openat(dir, p, flags, mode);
  };
  return calls;
}

TEST_F(SavefileTest, WithoutUnnamedFilesATemporaryNameIsUsedAndRemoved) {
  store(withoutunnamed()).write("first");
  EXPECT_EQ(slurp(kSave), "first");
  EXPECT_EQ(modeof(kSave) & 07777, 0644u);
  store(withoutunnamed()).write("second");
  EXPECT_EQ(slurp(kSave), "second");
  EXPECT_EQ(entries(), std::set<std::string>{kSave});
  Filecalls full = withoutunnamed();
  // An unnamed file vanishes when it is closed, but a named one has to be unlinked, so the failing
  // path is checked again here.
  full.write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
  EXPECT_EQ(faultof([&] { store(full).write("third"); }),
            "tarn7.savegame: hPutStr: resource exhausted (No space left on device)");
  EXPECT_EQ(slurp(kSave), "second");
  EXPECT_EQ(entries(), std::set<std::string>{kSave});
}

// Names that someone made ahead are passed over, and left alone.
TEST_F(SavefileTest, TemporaryNamesTakenAheadArePassedOver) {
  std::uint64_t next = 0;
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "an unnamed file" : "a named temporary file");
    Filecalls calls = unnamed ? Filecalls::system() : withoutunnamed();
    // The calls give 0, 0, 0, 1, 1, 1, 2, 2, 2 and then 3. The counter is captured by reference,
    // so copies of the table share it.
    calls.entropy = [&] { return next++ / 3; };  // each name comes three times over
    put(kSave, "old", 0600);
    for (const char* taken : {".tarn7-aaaaaaaaaa", ".tarn7-baaaaaaaaa", ".tarn7-caaaaaaaaa"})
      put(taken, "not the game's", 0600);
    // Both rounds must draw from the start of the row, or the second would begin beyond the taken
    // names.
    next = 0;
    store(calls).write("new");
    EXPECT_EQ(slurp(kSave), "new");
    EXPECT_EQ(slurp(".tarn7-baaaaaaaaa"), "not the game's");
    EXPECT_EQ(entries(), (std::set<std::string>{kSave, ".tarn7-aaaaaaaaaa", ".tarn7-baaaaaaaaa",
                                                ".tarn7-caaaaaaaaa"}));
  }
}

// An interrupt or a termination in the middle of a save removes the temporary file
// before the signal ends the process.
TEST_F(SavefileTest, ASignalDuringTheSaveRemovesTheTemporaryFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    put(kSave, "old", 0600);
    auto save = [&] {
      // Without the named kind the test would prove nothing, since the kernel drops an unnamed
      // file when the process ends.
      Filecalls calls = withoutunnamed();
      // The signal arrives while the temporary file exists and the save is not yet in place. The
      // return matters only if the process outlives the signal.
      calls.write = [signal](int, const void*, std::size_t) -> ssize_t {
        ::raise(signal);
        return errno = EIO, -1;
      };
      ::signal(signal, SIG_DFL);
      store(calls).write("new");
    };
    // Only a death by this very signal passes, not an exit with some status. The empty pattern
    // accepts any error output.
    EXPECT_EXIT(save(), ::testing::KilledBySignal(signal), "");
    EXPECT_EQ(slurp(kSave), "old");
    EXPECT_EQ(entries(), std::set<std::string>{kSave});
  }
}

}  // namespace
}  // namespace quellstrom::platform
