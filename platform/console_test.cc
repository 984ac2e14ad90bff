// Tests of the console over file descriptors, with memory files standing in for the
// terminal.
#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing.h"

namespace quellstrom::platform {
namespace {

using engine::testing::faultof;

// The tests compare whole messages, so these must match byte for byte what getline and put raise;
// a change of wording there has to be made here too.
constexpr const char* kEndOfFile = "<stdin>: hGetLine: end of file";
constexpr const char* kBadBytes = "<stdin>: hGetLine: invalid argument (invalid byte sequence)";
constexpr const char* kBadChar = "<stdout>: hPutChar: invalid argument (invalid character)";

// A memory file holding `bytes`, positioned at its start.
int memoryfile(const std::string& bytes) {
  // Reads and writes on the descriptor share one file position. After writeall it stands at the
  // end, so without the seek back the console's first read would return 0 and report the end of
  // input at once.
  int fd = memfd_create("console", MFD_CLOEXEC);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(writeall(fd, bytes), 0);
  EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);
  return fd;
}

std::string contents(int fd) {
  std::string out;
  char buffer[4096];
  EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  return out;
}

// The fixture owns both descriptors, since Fdconsole only borrows them. A test may call open
// repeatedly, as the case loops do; each call destroys the previous console, so a reference from
// an earlier call must not be used again.
class ConsoleTest : public ::testing::Test {
 protected:
  ~ConsoleTest() override { shut(); }
  // Leaves in_ and out_ holding closed numbers, so a caller must either assign both next, as open
  // does, or be finished with them, as the destructor is.
  void shut() {
    console_.reset();
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
  }
  Fdconsole& open(const std::string& input, const char* charset = "UTF-8") {
    shut();
    in_ = memoryfile(input);
    out_ = memoryfile("");
    console_.emplace(in_, out_, Charset(charset));
    return *console_;
  }
  // Every line up to the end of input, then the message that ended the reading.
  std::vector<std::string> readall(Fdconsole& console) {
    // getline signals the end only by raising Fault, so that is the sole way out of the loop. The
    // "! " keeps the final message distinct from a line that happens to have the same text.
    std::vector<std::string> lines;
    for (;;) {
      try {
        lines.push_back(console.getline());
      } catch (const Fault& fault) {
        lines.push_back("! " + fault.message());
        return lines;
      }
    }
  }
  std::string output() { return contents(out_); }

  int in_ = -1;
  int out_ = -1;
  std::optional<Fdconsole> console_;
};

// --- Reading lines ---

TEST_F(ConsoleTest, CutsLinesOnLineFeedsOnly) {
  const std::string kEnd = std::string("! ") + kEndOfFile;
  // The case with zero bytes passes its length, 5, because a plain literal would stop at the first
  // zero. "\n\n" gives two empty lines and no third: after the second line feed nothing is left,
  // which is the end of input rather than another line.
  const struct {
    std::string input;
    std::vector<std::string> lines;
  } kCases[] = {
      {"", {kEnd}},
      {"look\nquit\n", {"look", "quit", kEnd}},
      {"quit", {"quit", kEnd}},  // no final line feed
      {"look\r\n", {"look\r", kEnd}},
      {"\n\n", {"", "", kEnd}},
      {"\r", {"\r", kEnd}},
      {std::string("a\0b\n\0", 5), {std::string("a\0b", 3), std::string("\0", 1), kEnd}},
      {"caf\xc3\xa9\n\xe2\x80\xa8x\n", {"caf\xc3\xa9", "\xe2\x80\xa8x", kEnd}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(readall(open(c.input)), c.lines) << c.input;
  }
}

TEST_F(ConsoleTest, ReadsLinesOfAnyLengthAcrossChunks) {
  std::string input;
  std::vector<std::string> expected;
  // Lengths around the read chunk's size, so lines start and end on both sides of it.
  for (std::size_t length : {0ul, 1ul, 65535ul, 65536ul, 65537ul, 3ul, 200000ul, 10000000ul, 7ul}) {
    // Each length picks a different letter, such as 'p' for 65535 (remainder 15) and 'q' for
    // 65536, so bytes taken from a neighbouring line would show. Those two lengths also fall on
    // either side of getline's test against kChunk: the shorter line is copied out, the longer one
    // leaves in the buffer itself.
    std::string line(length, static_cast<char>('a' + length % 26));
    input += line + "\n";
    expected.push_back(line);
  }
  input += "tail";
  expected.push_back("tail");
  expected.push_back(std::string("! ") + kEndOfFile);
  EXPECT_EQ(readall(open(input)), expected);
}

TEST_F(ConsoleTest, ManyShortLinesComeOutInOrder) {
  std::string input;
  // Comes to 588890 bytes, so the input takes nine chunks and fill repeatedly drops consumed bytes
  // and shifts scanned_ while short lines are still being cut.
  for (int i = 0; i < 100000; ++i) input += std::to_string(i) + "\n";
  Fdconsole& console = open(input);
  for (int i = 0; i < 100000; ++i) ASSERT_EQ(console.getline(), std::to_string(i));
  EXPECT_EQ(faultof([&] { console.getline(); }), kEndOfFile);
}

// Lines are decoded one by one, so "ok" comes out before the bad line after it raises. The byte
// pair at the end of "cut" begins a three-byte character that the input never completes.
TEST_F(ConsoleTest, ALineThatDoesNotDecodeEndsTheReading) {
  const struct {
    std::string input;
    const char* charset;
    std::vector<std::string> lines;
  } kCases[] = {
      {"ok\n\xff\nnever\n", "UTF-8", {"ok", std::string("! ") + kBadBytes}},
      {"\xed\xa0\x80\n", "UTF-8", {std::string("! ") + kBadBytes}},
      {"cut\xe2\x82", "UTF-8", {std::string("! ") + kBadBytes}},
      {"caf\xc3\xa9\n", "ANSI_X3.4-1968", {std::string("! ") + kBadBytes}},
      {"caf\xe9\n", "ISO-8859-1", {"caf\xc3\xa9", std::string("! ") + kEndOfFile}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(readall(open(c.input, c.charset)), c.lines) << c.input;
  }
}

TEST_F(ConsoleTest, AReadErrorIsWorded) {
  // A directory opens for reading, but read on it fails with EISDIR, which gives a dependable read
  // error.
  int directory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(directory, 0);
  Fdconsole console(directory, STDOUT_FILENO, Charset("UTF-8"));
  EXPECT_EQ(faultof([&] { console.getline(); }),
            "<stdin>: hGetLine: inappropriate type (Is a directory)");
  close(directory);
}

// --- Writing ---

TEST_F(ConsoleTest, WritesPiecesAsTheyCome) {
  Fdconsole& console = open("");
  console.put("* command or (?) * : ");
  console.put("caf\xc3\xa9\n");
  console.put("");
  // The console is still alive here, so the text is found only because put writes each piece at
  // once and holds nothing back.
  EXPECT_EQ(output(), "* command or (?) * : caf\xc3\xa9\n");
}

TEST_F(ConsoleTest, AnUnencodableCharacterFaultsAfterThePartBeforeIt) {
  const struct {
    const char* charset;
    std::string piece;
    std::string written;
  } kCases[] = {
      {"UTF-8", "before \xed\xb0\x80 after", "before "},
      {"ANSI_X3.4-1968", "The caf\xc3\xa9 is here.", "The caf"},
      {"ANSI_X3.4-1968", "\xc2\xa0", ""},
      {"ISO-8859-1", "\xc3\xa9 \xe2\x82\xac", "\xe9 "},
  };
  for (const auto& c : kCases) {
    Fdconsole& console = open("", c.charset);
    console.put("earlier|");
    // put writes the encoded prefix before it raises. For "The caf\xc3\xa9 is here." in ASCII,
    // encode stops with used at 7, so those seven bytes go out and the rest does not.
    EXPECT_EQ(faultof([&] { console.put(c.piece); }), kBadChar) << c.piece;
    EXPECT_EQ(output(), "earlier|" + c.written) << c.piece;
  }
}

TEST_F(ConsoleTest, AWriteErrorIsWorded) {
  int readonly = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(readonly, 0);
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  close(ends[0]);  // the reader has gone
  // The program ignores SIGPIPE so the write fails with EPIPE instead; so does this test.
  struct sigaction ignore = {};
  struct sigaction before = {};
  ignore.sa_handler = SIG_IGN;
  // The disposition belongs to the whole process, so the old one is kept in `before` and put back
  // after the cases.
  ASSERT_EQ(sigaction(SIGPIPE, &ignore, &before), 0);
  const struct {
    int fd;
    const char* message;
  } kCases[] = {
      {readonly, "<stdout>: hPutChar: invalid argument (Bad file descriptor)"},
      {ends[1], "<stdout>: hPutChar: resource vanished (Broken pipe)"},
  };
  for (const auto& c : kCases) {
    // The read-only descriptor also serves as the input, which put never touches. As the output,
    // it makes write fail with EBADF.
    Fdconsole console(readonly, c.fd, Charset("UTF-8"));
    EXPECT_EQ(faultof([&] { console.put("x"); }), c.message);
  }
  sigaction(SIGPIPE, &before, nullptr);
  close(ends[1]);
  close(readonly);
}

// --- Non-blocking descriptors ---

// A pipe whose descriptors are closed when it goes; `nonblocking` is set on one end.
struct Pipe {
  // `nonblocking` is an index into ends: 0 for the read end, 1 for the write end. The other end
  // keeps blocking.
  explicit Pipe(int nonblocking) {
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    EXPECT_EQ(fcntl(ends[nonblocking], F_SETFL, O_NONBLOCK), 0);
  }
  ~Pipe() {
    for (int& fd : ends) shut(fd);
  }
  // Resetting to -1 lets a test close one end early without the destructor closing the same number
  // again, by when it could belong to another file.
  static void shut(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  int ends[2] = {-1, -1};
};

TEST_F(ConsoleTest, AnEmptyNonBlockingInputIsWaitedFor) {
  Pipe pipe(0);
  int out = memoryfile("");
  // The writer starts only after a pause, so the first read finds the pipe empty; the
  // second piece ends a line begun by the first.
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(writeall(pipe.ends[1], "look\nqu"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(writeall(pipe.ends[1], "it\n"), 0);
    // read reports the end of input only once the write end is closed; without this, readall would
    // wait for ever after "quit".
    Pipe::shut(pipe.ends[1]);
  });
  Fdconsole console(pipe.ends[0], out, Charset("UTF-8"));
  const std::vector<std::string> lines = readall(console);
  // The thread uses `pipe` by reference, so it must finish before the pipe is destroyed;
  // destroying a thread not yet joined would also end the process.
  writer.join();
  EXPECT_EQ(lines, (std::vector<std::string>{"look", "quit", std::string("! ") + kEndOfFile}));
  close(out);
}

TEST_F(ConsoleTest, AFullNonBlockingOutputIsWaitedFor) {
  Pipe pipe(1);
  // A small pipe fills long before the text is through, so write meets EAGAIN and has to wait in
  // waitready. The assertion stands before the thread starts, because returning early with an
  // unjoined thread would terminate the process.
  ASSERT_GE(fcntl(pipe.ends[1], F_SETPIPE_SZ, 4096), 0);
  // Far more than the pipe holds, written while the reader pauses.
  std::string text;
  for (int i = 0; text.size() < 200000; ++i) text += std::to_string(i) + " ";
  std::string received;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    char buffer[1000];
    for (ssize_t n; (n = ::read(pipe.ends[0], buffer, sizeof buffer)) > 0;) {
      received.append(buffer, n);
    }
  });
  int in = memoryfile("");
  Fdconsole console(in, pipe.ends[1], Charset("UTF-8"));
  EXPECT_EQ(faultof([&] { console.put(text); }), "<no fault>");
  // Calls writeall directly on a descriptor that may still be full, as main does for its failure
  // line, so the waiting has to work without a console. These are the 17 bytes added to the
  // expected size below.
  EXPECT_EQ(writeall(pipe.ends[1], "|the failure line"), 0);
  // Closing the write end lets the reader's loop see the end; otherwise the join would hang.
  // `received` is looked at only after the join, when the reader no longer appends to it.
  Pipe::shut(pipe.ends[1]);
  reader.join();
  // Compared whole, but not printed whole.
  EXPECT_EQ(received.size(), text.size() + 17);
  EXPECT_TRUE(received == text + "|the failure line");
  close(in);
}

}  // namespace
}  // namespace quellstrom::platform
