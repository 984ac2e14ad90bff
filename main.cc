// The program entry: the locale, the console, the random source and the save slot, then
// the game; a fault that ends it becomes one line on standard error and status 1.
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "engine/game.h"
#include "engine/io.h"
#include "platform/console.h"
#include "platform/encoding.h"
#include "platform/random.h"
#include "platform/savefile.h"
#include "types/fault.h"

namespace {

std::string_view programname(const char* argv0) {
  std::string_view path = argv0 != nullptr ? argv0 : "";
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int, char** argv) {
  namespace engine = quellstrom::engine;
  namespace platform = quellstrom::platform;
  // Ctrl-C ends the game by the signal itself, with nothing printed.
  std::signal(SIGINT, SIG_DFL);
  // A reader that has gone is an output failure, worded like any other, not a silent end.
  std::signal(SIGPIPE, SIG_IGN);
  // Made now, so running out of memory later needs none to be told.
  const std::string outofmemory = std::string(programname(argv[0])) + ": out of memory\n";
  std::setlocale(LC_ALL, "");
  std::optional<platform::Charset> charset;
  try {
    try {
      charset.emplace(platform::Charset::current());
      platform::Fdconsole console(STDIN_FILENO, STDOUT_FILENO, *charset);
      platform::Savefile store(*charset);
      engine::Io io{console, platform::processrandom(), store};
      engine::play(io);
    } catch (const quellstrom::Fault& fault) {
      // argv[0] is already in the locale's bytes; the message is internal text.
      std::string line(programname(argv[0]));
      line += ": ";
      line += charset ? charset->encodelossy(fault.message()) : fault.message();
      line += '\n';
      platform::writeall(STDERR_FILENO, line);
      return 1;
    }
  } catch (const std::bad_alloc&) {
    // Also reached when the failure line above cannot be built.
    platform::writeall(STDERR_FILENO, outofmemory);
    return 1;
  }
  return 0;
}
