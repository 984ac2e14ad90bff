// The command table and its matching.
//
// The table is tried in order and the first row whose pattern covers the whole word list
// decides. Rows that rewrite a short form match again with the full command's words; those
// always match a row that does not rewrite, so the recursion is one level deep at most.
#include "engine/interpreter.h"

#include <array>
#include <cstddef>

#include "engine/io.h"
#include "engine/items.h"
#include "engine/lowercase.h"
#include "engine/movement.h"
#include "engine/portals.h"
#include "engine/saveload.h"
#include "engine/warp.h"
#include "engine/world.h"
#include "types/chars.h"
#include "types/utf8.h"

namespace quellstrom::engine {
namespace {

// No pattern covers more words than this.
constexpr std::size_t kMostwords = 3;

// The lower-cased words of a line that a pattern may cover: views into one buffer.
struct Words {
  std::array<std::string_view, kMostwords> word;
  std::size_t count;
  const std::string_view& operator[](std::size_t i) const { return word[i]; }
};

using Next = std::optional<Gamestate>;
using Action = Next (*)(Io& io, const Gamestate& state, const Words& words);

// Matches any one word: no word is empty.
constexpr std::string_view kAny;

struct Row {
  std::array<std::string_view, 3> pattern;
  std::size_t count;  // the number of words the pattern covers
  // For a short form: the full command's text, to be followed by the word that kAny
  // matched, if any. Empty for a command.
  std::string_view rewrite;
  Action action;  // null for a short form
};

Next doload(Io& io, const Gamestate& s, const Words&) { return load(io, s); }
Next domakeblue(Io& io, const Gamestate& s, const Words&) {
  return makeportal(io, Portal::Blue, s);
}
Next domakeorange(Io& io, const Gamestate& s, const Words&) {
  return makeportal(io, Portal::Orange, s);
}
Next doportal(Io& io, const Gamestate& s, const Words&) { return useportal(io, s); }
Next dosave(Io& io, const Gamestate& s, const Words&) {
  save(io, s);
  return s;
}
Next doget(Io& io, const Gamestate& s, const Words& w) {
  return getdrop(io, true, s, parseitem(w[1]));
}
Next dodrop(Io& io, const Gamestate& s, const Words& w) {
  return getdrop(io, false, s, parseitem(w[1]));
}
Next dolook(Io& io, const Gamestate& s, const Words&) { return look(io, s); }
Next doquit(Io& io, const Gamestate&, const Words&) {
  quittext(io.console);
  return std::nullopt;
}
Next doinventory(Io& io, const Gamestate& s, const Words&) {
  printinventory(io.console, s);
  return s;
}
Next dogo(Io& io, const Gamestate& s, const Words& w) { return go(io, w[1], s); }
Next dohelp(Io& io, const Gamestate& s, const Words&) {
  printhelp(io.console);
  return s;
}
Next dowarp(Io& io, const Gamestate& s, const Words&) { return warp(io, s); }

constexpr Row kRows[] = {
    {{"load"}, 1, {}, doload},
    {{"make", "blue", "portal"}, 3, {}, domakeblue},
    {{"make", "orange", "portal"}, 3, {}, domakeorange},
    {{"portal"}, 1, {}, doportal},
    {{"save"}, 1, {}, dosave},
    {{"g", kAny}, 2, "get ", nullptr},
    {{"get", kAny}, 2, {}, doget},
    {{"d", kAny}, 2, "drop ", nullptr},
    {{"drop", kAny}, 2, {}, dodrop},
    {{"l"}, 1, "look", nullptr},
    {{"look"}, 1, {}, dolook},
    {{"q"}, 1, "quit", nullptr},
    {{"quit"}, 1, {}, doquit},
    {{"i"}, 1, "inventory", nullptr},
    {{"inv"}, 1, "inventory", nullptr},
    {{"inventory"}, 1, {}, doinventory},
    {{"h"}, 1, "help", nullptr},
    {{"?"}, 1, "help", nullptr},
    {{"go", kAny}, 2, {}, dogo},
    {{"help"}, 1, {}, dohelp},
    {{"warp"}, 1, {}, dowarp},
    {{kAny}, 1, "go ", nullptr},  // any other single word is tried as a direction
};

bool matches(const Row& row, const Words& words) {
  if (words.count != row.count) return false;
  for (std::size_t i = 0; i < row.count; ++i) {
    if (row.pattern[i] != kAny && row.pattern[i] != words[i]) return false;
  }
  return true;
}

// The next word of `rest` as a view into it, with `rest` moved past it; empty when only
// white space is left.
std::string_view nextword(std::string_view& rest) {
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < rest.size()) {
    const Decoded d = decodefirst(rest.substr(at));
    if (iswhite(d.code)) {
      if (at > start) break;
      start = at + d.size;
    }
    at += d.size;
  }
  const std::string_view word = rest.substr(start, at - start);
  rest.remove_prefix(at);
  return word;
}

// Matches `list` against the table and carries out its row. A short form goes straight
// to the words its rewritten text would give: its own fixed words and the word it took,
// which is already lower-cased and holds no white space.
Next runwords(Io& io, const Gamestate& state, const Words& list) {
  for (const Row& row : kRows) {
    if (!matches(row, list)) continue;
    if (row.action != nullptr) return row.action(io, state, list);
    Words full{};
    std::string_view fixed = row.rewrite;
    for (std::string_view w = nextword(fixed); !w.empty(); w = nextword(fixed)) {
      full.word[full.count++] = w;
    }
    for (std::size_t i = 0; i < row.count; ++i) {
      if (row.pattern[i] == kAny) full.word[full.count++] = list[i];
    }
    return runwords(io, state, full);
  }
  // Two or more words that name no command: ignored.
  return state;
}

}  // namespace

std::vector<Text> words(std::string_view line) {
  std::vector<Text> out;
  for (std::string_view w = nextword(line); !w.empty(); w = nextword(line)) {
    out.push_back(lowercase(w));
  }
  return out;
}

std::optional<Gamestate> runcommand(Io& io, const Gamestate& state, std::string_view line) {
  // Only a line of at most kMostwords words can match a pattern, so the cutting stops at
  // the word after them, and only those few are lower-cased, all into one buffer: a line
  // costs no heap string per word, however many it holds.
  std::array<std::string_view, kMostwords> raw;
  std::size_t count = 0;
  for (std::string_view w = nextword(line); !w.empty(); w = nextword(line)) {
    if (count == kMostwords) return state;  // more words than any pattern covers
    raw[count++] = w;
  }
  if (count == 0) return state;
  // Sized for the words as they are; only a few characters change length when lower-cased.
  Text lowered;
  lowered.reserve(raw[0].size() + raw[1].size() + raw[2].size());
  std::array<std::size_t, kMostwords + 1> bounds{};
  for (std::size_t i = 0; i < count; ++i) {
    lowercase(raw[i], lowered);
    bounds[i + 1] = lowered.size();
  }
  Words list{{}, count};
  for (std::size_t i = 0; i < count; ++i) {
    list.word[i] = std::string_view(lowered).substr(bounds[i], bounds[i + 1] - bounds[i]);
  }
  return runwords(io, state, list);
}

}  // namespace quellstrom::engine
