// The reader against a reference reader that follows the reading model literally: every
// reader yields a list of (value, rest) results, a choice concatenates the results of all
// its alternatives, and optional parentheses try the bare form and "(" form ")" alike. It
// is exponential and slow, and obviously so; on many small texts the real reader must give
// the same value, the same rest and, as its count, the number of reference results.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "codec/reader.h"
#include "types/utf8.h"

namespace quellstrom::codec {
namespace {

// ---- The reference lexer ----

struct Token {
  // kNone is the default, so a token that lex gives up on half way keeps it. No reader accepts
  // that kind, which turns a malformed literal into "no reading" without a separate error path.
  enum Kind { kEnd, kPunct, kReserved, kOperator, kIdent, kChar, kString, kNumber, kNone };
  Kind kind = kNone;
  std::string text;         // punctuation, operator and identifier tokens
  char32_t character = 0;   // character literal
  Text string;              // text literal
  bool integral = false;    // number: neither fraction nor exponent
  std::uint64_t value = 0;  // number, modulo 2^64
  // Byte offset just past the token, where the next lex starts. It stays 0 for kNone, so use it
  // only after testing `kind`.
  std::size_t end = 0;
};

bool white(char32_t c) {
  // U+0085 is absent on purpose of the model's definition: it is neither white space nor a letter
  // here, so lex finds no token there. TokenBoundaries puts it next to names to pin that down.
  static constexpr std::array<char32_t, 23> kWhite = {
      0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0xA0,   0x1680,
      0x180E, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006,
      0x2007, 0x2008, 0x2009, 0x200A, 0x202F, 0x205F, 0x3000};
  for (char32_t w : kWhite) {
    if (w == c) return true;
  }
  return false;
}
// Beyond ASCII, the generated texts hold only these two letters.
bool letter(char32_t c) {
  // A text generator that starts to use another letter beyond ASCII must add it here as well, or
  // the model ends an identifier where the real lexer goes on.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == U'\u00E9' || c == U'\u03A9';
}
bool digit(char32_t c) { return c >= '0' && c <= '9'; }
int digitvalue(char32_t c, unsigned base) {
  // The value is worked out as a hexadecimal digit first and then cut by the base: '8' gives 8 in
  // base 10 but -1 in base 8, and 'F' counts only in base 16.
  int v = -1;
  if (digit(c)) v = static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') v = static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') v = static_cast<int>(c - 'A' + 10);
  return v >= 0 && static_cast<unsigned>(v) < base ? v : -1;
}
bool operatorchar(char32_t c) {
  // The range test has to come before the cast. Cut to one byte, U+0121 would become 0x21, which
  // is '!', and pass for an operator character.
  return c < 0x80 && std::string_view("!@#$%&*+./<=>?\\^|:-~").find(static_cast<char>(c)) !=
                         std::string_view::npos;
}
bool punctchar(char32_t c) {
  return c < 0x80 &&
         std::string_view(",;()[]{}`").find(static_cast<char>(c)) != std::string_view::npos;
}

class Model {
 public:
  // Keeps a view, not a copy, so the text must outlive the model. The parsers built below capture
  // `this`, so the model in turn must outlive them.
  explicit Model(std::string_view text) : text_(text) {}

  char32_t at(std::size_t i, std::size_t* size = nullptr) const {
    if (i >= text_.size()) {
      if (size) *size = 0;
      return 0xFFFFFFFF;
    }
    const Decoded d = decodefirst(text_.substr(i));
    if (size) *size = d.size;
    return d.code;
  }
  std::size_t next(std::size_t i) const {
    std::size_t n;
    at(i, &n);
    return i + n;
  }

  // One escape after the backslash at i - 1: false when none fits. `none` for "\&" and gaps.
  bool escape(std::size_t& i, bool intext, char32_t& out, bool& none) const {
    // Cleared first because callers look at `none` after every success, and most branches return
    // without setting it.
    none = false;
    const char32_t c = at(i);
    static constexpr std::string_view kLetters = "abfnrtv";
    // Parallel to kLetters, position by position: 'n' is at index 3 and so gives 10, the line
    // feed.
    static constexpr char32_t kLetterCodes[] = {7, 8, 12, 10, 13, 9, 11};
    for (std::size_t k = 0; k < kLetters.size(); ++k) {
      if (c == static_cast<char32_t>(kLetters[k])) {
        out = kLetterCodes[k];
        ++i;
        return true;
      }
    }
    if (c == '\\' || c == '"' || c == '\'') {
      out = c;
      ++i;
      return true;
    }
    if (c == '^') {
      // The 32 characters from '@' to '_' map to 0 through 31, so "\^A" is 1. At the end of the
      // text `at` returns 0xFFFFFFFF, which is above '_' and fails here too.
      const char32_t d = at(i + 1);
      if (d < '@' || d > '_') return false;
      out = d - '@';
      i += 2;
      return true;
    }
    unsigned base = 0;
    // A decimal escape has no prefix, so `i` stays on its first digit, while "o" and "x" are
    // stepped over. `i` may therefore have moved when the escape fails; lex drops the whole token
    // in that case and does not use it again.
    if (digit(c)) base = 10;
    if (c == 'o' || c == 'O') base = 8, ++i;
    if (c == 'x' || c == 'X') base = 16, ++i;
    if (base != 0) {
      // Exact value, kept in 64 bits: the few digits the tests use cannot overflow that.
      std::uint64_t v = 0;
      std::size_t digits = 0;
      for (; digitvalue(at(i), base) >= 0; ++i, ++digits) {
        v = v * base + static_cast<std::uint64_t>(digitvalue(at(i), base));
        // With the value held at 0xFFFFFFFF, the next step is at most 0xFFFFFFFF * 16 + 15, which
        // fits in 64 bits. A value held there stays there, so it is still rejected below as too
        // large.
        if (v > 0xFFFFFFFF) v = 0xFFFFFFFF;
      }
      // No digits means a bare prefix such as "\xg", which is no escape at all.
      if (digits == 0 || v > 0x10FFFF) return false;
      out = static_cast<char32_t>(v);
      return true;
    }
    if (intext && c == '&') {
      // Stands for no character; it only separates. "\SO\&H" is U+000E and then "H", where "\SOH"
      // would be the single character U+0001.
      none = true;
      ++i;
      return true;
    }
    // A gap: white space up to a second backslash, adding nothing to the text. The characters
    // after it continue the literal.
    if (intext && white(c)) {
      while (white(at(i))) i = next(i);
      if (at(i) != '\\') return false;
      ++i;
      none = true;
      return true;
    }
    // The index is the code, from NUL at 0 to SP at 32, so the order must not change. DEL comes
    // last at index 33 and is the one exception, mapped to 0x7F below.
    static constexpr std::array<std::string_view, 34> kNames = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",  "VT",
        "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
        "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SP",  "DEL"};
    // Every name is tried and a longer match replaces a shorter one. For "SOH" the entry at index
    // 1 sets `best` to 3, and "SO" at index 14, with length 2, cannot displace it.
    std::size_t best = 0;
    for (std::size_t k = 0; k < kNames.size(); ++k) {
      if (text_.substr(i).starts_with(kNames[k]) && kNames[k].size() > best) {
        best = kNames[k].size();
        out = k == 33 ? 0x7F : static_cast<char32_t>(k);
      }
    }
    i += best;
    return best != 0;
  }

  Token lex(std::size_t i) const {
    Token t;
    while (white(at(i))) i = next(i);
    if (i >= text_.size()) {
      t.kind = Token::kEnd;
      t.end = i;
      return t;
    }
    const char32_t c = at(i);
    if (punctchar(c)) {
      t.kind = Token::kPunct;
      t.text = std::string(1, static_cast<char>(c));
      t.end = i + 1;
      return t;
    }
    if (operatorchar(c)) {
      std::size_t j = i;
      while (operatorchar(at(j))) ++j;
      t.text = std::string(text_.substr(i, j - i));
      static constexpr std::array<std::string_view, 10> kReserved = {"..", "::", "=", "\\", "|",
                                                                     "<-", "->", "@", "~",  "=>"};
      t.kind = Token::kOperator;
      for (std::string_view r : kReserved) {
        if (t.text == r) t.kind = Token::kReserved;
      }
      t.end = j;
      return t;
    }
    if (letter(c) || c == '_') {
      std::size_t j = next(i);
      while (letter(at(j)) || digit(at(j)) || at(j) == '_' || at(j) == '\'') j = next(j);
      t.kind = Token::kIdent;
      t.text = std::string(text_.substr(i, j - i));
      t.end = j;
      return t;
    }
    if (c == '\'') {
      std::size_t j = i + 1;
      const char32_t d = at(j);
      if (d == 0xFFFFFFFF || d == '\'') return t;
      if (d == '\\') {
        ++j;
        bool none;
        if (!escape(j, false, t.character, none)) return t;
      } else {
        t.character = d;
        j = next(j);
      }
      if (at(j) != '\'') return t;
      t.kind = Token::kChar;
      t.end = j + 1;
      return t;
    }
    if (c == '"') {
      std::size_t j = i + 1;
      for (;;) {
        const char32_t d = at(j);
        if (d == 0xFFFFFFFF) return t;
        if (d == '"') break;
        if (d == '\\') {
          ++j;
          char32_t e;
          bool none;
          if (!escape(j, true, e, none)) return t;
          if (!none) encode(e, t.string);
        } else {
          encode(d, t.string);
          j = next(j);
        }
      }
      t.kind = Token::kString;
      t.end = j + 1;
      return t;
    }
    if (digit(c)) {
      t.kind = Token::kNumber;
      const auto based = [&](unsigned base) {
        std::size_t j = i + 2;
        if (c != '0' || digitvalue(at(j), base) < 0) return false;
        for (; digitvalue(at(j), base) >= 0; ++j)
          t.value = t.value * base + digitvalue(at(j), base);
        t.integral = true;
        t.end = j;
        return true;
      };
      if ((at(i + 1) == 'x' || at(i + 1) == 'X') && based(16)) return t;
      if ((at(i + 1) == 'o' || at(i + 1) == 'O') && based(8)) return t;
      std::size_t j = i;
      for (; digit(at(j)); ++j) t.value = t.value * 10 + (at(j) - '0');
      t.integral = true;
      if (at(j) == '.' && digit(at(j + 1))) {
        t.integral = false;
        for (j += 1; digit(at(j)); ++j) {
        }
      }
      if (at(j) == 'e' || at(j) == 'E') {
        std::size_t k = j + 1;
        if (at(k) == '+' || at(k) == '-') ++k;
        if (digit(at(k))) {
          t.integral = false;
          for (j = k; digit(at(j)); ++j) {
          }
        }
      }
      t.end = j;
      return t;
    }
    return t;  // no token
  }

  // ---- Reference readers: (value, position after it) for every reading ----

  template <class T>
  using Results = std::vector<std::pair<T, std::size_t>>;
  // Called with a precedence and a byte offset. An empty result means failure, and the same value
  // at the same end listed twice means two distinct readings, so results must never be merged.
  template <class T>
  using Parser = std::function<Results<T>(int, std::size_t)>;

  // Moves `i` past the token on success and leaves it alone on failure. Callers still work on a
  // copy when they need the old offset for another alternative.
  bool punct(std::size_t& i, char c) const {
    const Token t = lex(i);
    if (t.kind != Token::kPunct || t.text != std::string(1, c)) return false;
    i = t.end;
    return true;
  }
  bool ident(std::size_t& i, std::string_view word) const {
    const Token t = lex(i);
    if (t.kind != Token::kIdent || t.text != word) return false;
    i = t.end;
    return true;
  }
  // Unlike punct and ident, this can fail with `i` already past the word, when no "=" follows. Its
  // caller, field, gives up on that path at once.
  bool label(std::size_t& i, std::string_view word) const {
    if (!ident(i, word)) return false;
    const Token t = lex(i);
    if (t.kind != Token::kReserved || t.text != "=") return false;
    i = t.end;
    return true;
  }

  // The bare form at c, and "(" optparens(p) at 0 ")".
  template <class T>
  Parser<T> optparens(Parser<T> p) const {
    // The bare form gets the caller's precedence, but inside parentheses it starts again from 0;
    // this is how "(Room{...})" reads at 12 where the bare record does not. Each recursion has
    // used up one "(", so it ends.
    return [this, p](int c, std::size_t i) {
      Results<T> out = p(c, i);
      std::size_t j = i;
      if (punct(j, '(')) {
        for (auto& [v, k] : optparens(p)(0, j)) {
          std::size_t m = k;
          if (punct(m, ')')) out.emplace_back(v, m);
        }
      }
      return out;
    };
  }

  template <class E>
  Parser<E> enumeration(std::vector<std::pair<std::string_view, E>> names) const {
    // The precedence is ignored, since a name without arguments reads at any level.
    return optparens<E>([this, names](int, std::size_t i) {
      Results<E> out;
      for (const auto& [name, value] : names) {  // every name tried
        std::size_t j = i;
        if (ident(j, name)) out.emplace_back(value, j);
      }
      return out;
    });
  }
  Parser<Direction> direction() const {
    return enumeration<Direction>({{"North", Direction::North},
                                   {"East", Direction::East},
                                   {"West", Direction::West},
                                   {"South", Direction::South}});
  }
  Parser<Item> item() const {
    return enumeration<Item>(
        {{"Box", Item::Box}, {"Hat", Item::Hat}, {"Baby", Item::Baby}, {"Whistle", Item::Whistle}});
  }
  Parser<Portal> portal() const {
    return enumeration<Portal>({{"Blue", Portal::Blue}, {"Orange", Portal::Orange}});
  }

  Parser<std::int64_t> integer() const {
    return optparens<std::int64_t>([this](int, std::size_t i) {
      Results<std::int64_t> out;
      Token t = lex(i);
      bool negative = false;
      if (t.kind == Token::kOperator && t.text == "-") {
        // Sign and number are separate tokens, so "- 7" reads as -7. The number must follow
        // directly: "-(7)" has no reading.
        negative = true;
        t = lex(t.end);
      }
      if (t.kind == Token::kNumber && t.integral) {
        // Negation is modulo 2^64 as well. "-18446744073709551615" gives 0 - (2^64 - 1), which is
        // 1, and 9223372036854775808 gives the smallest 64-bit integer with or without the minus.
        const std::uint64_t v = negative ? 0 - t.value : t.value;
        out.emplace_back(static_cast<std::int64_t>(v), t.end);
      }
      return out;
    });
  }

  template <class T>
  Parser<std::vector<T>> list(Parser<T> e) const {
    return optparens<std::vector<T>>([this, e](int, std::size_t i) {
      Results<std::vector<T>> out;
      if (!punct(i, '[')) return out;
      // The empty list is tried on a copy of the offset, so that the search for elements below
      // starts from the same place right after "[".
      std::size_t j = i;
      if (punct(j, ']')) out.emplace_back(std::vector<T>{}, j);
      // Elements: e, then "," e again or "]".
      std::function<void(std::vector<T>, std::size_t)> more = [&](std::vector<T> sofar,
                                                                  std::size_t at) {
        for (auto& [v, k] : e(0, at)) {
          // Copied for every reading of the element, since each one leads to its own list and goes
          // on independently of the others.
          std::vector<T> with = sofar;
          with.push_back(v);
          std::size_t m = k;
          if (punct(m, ']')) out.emplace_back(with, m);
          m = k;
          // After a comma an element is required, so "[7,]" has no reading.
          if (punct(m, ',')) more(with, m);
        }
      };
      more({}, i);
      return out;
    });
  }

  Parser<char32_t> character() const {
    return optparens<char32_t>([this](int, std::size_t i) {
      Results<char32_t> out;
      const Token t = lex(i);
      if (t.kind == Token::kChar) out.emplace_back(t.character, t.end);
      return out;
    });
  }

  Parser<Text> text() const {
    return optparens<Text>([this](int, std::size_t i) {
      Results<Text> out;
      const Token t = lex(i);
      if (t.kind == Token::kString) out.emplace_back(t.string, t.end);
      for (auto& [chars, k] : list(character())(0, i)) {
        Text s;
        for (char32_t c : chars) encode(c, s);
        out.emplace_back(s, k);
      }
      return out;
    });
  }

  template <class A, class B>
  Parser<std::pair<A, B>> pair(Parser<A> a, Parser<B> b) const {
    return optparens<std::pair<A, B>>([this, a, b](int, std::size_t i) {
      Results<std::pair<A, B>> out;
      // These parentheses are part of the pair, in addition to any optional ones. Given "((", the
      // bare form takes the first as its own and fails on the second, while the optional form
      // consumes one and tries again.
      if (!punct(i, '(')) return out;
      for (auto& [x, j] : a(0, i)) {
        std::size_t k = j;
        // Gives up on this reading of the first half only; another one may still be followed by a
        // comma.
        if (!punct(k, ',')) continue;
        for (auto& [y, m] : b(0, k)) {
          std::size_t n = m;
          if (punct(n, ')')) out.emplace_back(std::pair<A, B>(x, y), n);
        }
      }
      return out;
    });
  }

  // "label =" then every reading of `p` at 0, each handed on with its end.
  template <class T, class K>
  void field(std::size_t i, std::string_view name, const Parser<T>& p, K k) const {
    // The continuation runs once per reading, so counts multiply along a record: a name with two
    // readings and a desc with three give six rooms.
    if (!label(i, name)) return;
    for (auto& [v, j] : p(0, i)) k(v, j);
  }
  template <class K>
  void then(std::size_t i, char c, K k) const {
    if (punct(i, c)) k(i);
  }

  Parser<Room> room() const {
    return optparens<Room>([this](int c, std::size_t i) {
      Results<Room> out;
      if (c > 11 || !ident(i, "Room") || !punct(i, '{')) return out;
      const Parser<Text> t = text();
      const Parser<Exits> x = list(pair(direction(), text()));
      field(i, "name", t, [&](const Text& name, std::size_t i) {
        then(i, ',', [&](std::size_t i) {
          field(i, "desc", t, [&](const Text& desc, std::size_t i) {
            then(i, ',', [&](std::size_t i) {
              field(i, "exits", x, [&](const Exits& exits, std::size_t i) {
                then(i, '}', [&](std::size_t i) { out.emplace_back(Room(name, desc, exits), i); });
              });
            });
          });
        });
      });
      return out;
    });
  }

  template <class Place, class Nullary>
  Parser<Place> place(std::string_view word, std::string_view nullary) const {
    return optparens<Place>([this, word, nullary](int c, std::size_t i) {
      Results<Place> out;
      std::size_t j = i;
      if (ident(j, nullary)) out.emplace_back(Place(Nullary{}), j);
      j = i;
      // A word with an argument reads up to precedence 10, one less than a record, while the
      // nullary name above reads at any level.
      if (c <= 10 && ident(j, word)) {
        // The argument is read at 11, which a record still allows, so "Itemloc Room{...}" needs no
        // parentheses around the room. At 12 it would.
        for (auto& [r, k] : room()(11, j)) out.emplace_back(Place(r), k);
      }
      return out;
    });
  }
  Parser<Itemloc> itemloc() const { return place<Itemloc, Inv>("Itemloc", "Inv"); }
  Parser<Portalloc> portalloc() const { return place<Portalloc, Nowhere>("Portalloc", "Nowhere"); }

  Parser<Gamestate> state() const {
    return optparens<Gamestate>([this](int c, std::size_t i) {
      Results<Gamestate> out;
      if (c > 11 || !ident(i, "Gamestate") || !punct(i, '{')) return out;
      const Parser<Room> r = room();
      const auto items = list(pair(item(), itemloc()));
      const auto portals = list(pair(portal(), portalloc()));
      const auto rooms = list(room());
      const Parser<std::int64_t> n = integer();
      field(i, "playerloc", r, [&](const Room& a, std::size_t i) {
        then(i, ',', [&](std::size_t i) {
          field(i, "npcloc", r, [&](const Room& b, std::size_t i) {
            then(i, ',', [&](std::size_t i) {
              field(i, "itemlocs", items, [&](const auto& il, std::size_t i) {
                then(i, ',', [&](std::size_t i) {
                  field(i, "portallocs", portals, [&](const auto& pl, std::size_t i) {
                    then(i, ',', [&](std::size_t i) {
                      field(i, "rooms", rooms, [&](const auto& rs, std::size_t i) {
                        then(i, ',', [&](std::size_t i) {
                          field(i, "timer", n, [&](std::int64_t t, std::size_t i) {
                            then(i, '}', [&](std::size_t i) {
                              out.emplace_back(
                                  Gamestate{a, b, Itemlocs(il), Portallocs(pl), Roomlist(rs), t},
                                  i);
                            });
                          });
                        });
                      });
                    });
                  });
                });
              });
            });
          });
        });
      });
      return out;
    });
  }

  // The reference reader of each type the Read interface covers.
  Parser<Direction> of(Direction*) const { return direction(); }
  // The pointer only selects the overload; compare passes a null one and none of these functions
  // looks at it. A new type under compare needs its own overload here.
  Parser<Item> of(Item*) const { return item(); }
  Parser<Portal> of(Portal*) const { return portal(); }
  Parser<std::int64_t> of(std::int64_t*) const { return integer(); }
  Parser<Text> of(Text*) const { return text(); }
  Parser<Room> of(Room*) const { return room(); }
  Parser<Itemloc> of(Itemloc*) const { return itemloc(); }
  Parser<Portalloc> of(Portalloc*) const { return portalloc(); }
  Parser<Gamestate> of(Gamestate*) const { return state(); }
  Parser<Exit> of(Exit*) const { return pair(direction(), text()); }
  Parser<std::pair<Item, Itemloc>> of(std::pair<Item, Itemloc>*) const {
    return pair(item(), itemloc());
  }
  Parser<std::pair<Portal, Portalloc>> of(std::pair<Portal, Portalloc>*) const {
    return pair(portal(), portalloc());
  }

 private:
  std::string_view text_;
};

// ---- Comparison ----

constexpr std::array<int, 4> kPrecedences = {0, 10, 11, 12};

// Checks one call of the real reader against the list of reference readings. No readings must
// match an empty result; otherwise value, rest and count are compared.
template <class T>
void agree(const Text& text, int prec, const Model::Results<T>& model, const Readings<T>& real,
           const char* what) {
  // Built only when a check fails: tracing every case would cost more than the readers.
  const auto where = [&] {
    return std::string(what) + " at " + std::to_string(prec) + ": " + text;
  };
  if (model.empty()) {
    EXPECT_FALSE(real.has_value()) << where();
    return;
  }
  // What the real reader stands on: every reading has one value and one rest.
  for (const auto& [v, end] : model) {
    // From here on the first reading stands for all of them. A failure means that the model itself
    // yields differing readings, and ASSERT leaves agree before the real result is judged by it.
    ASSERT_TRUE(v == model[0].first && end == model[0].second) << "readings differ: " << where();
  }
  ASSERT_TRUE(real.has_value()) << where();
  EXPECT_TRUE(real->value == model[0].first) << where();
  // The rest must be a view that ends where the text ends, in the same memory. Together with the
  // size compared next, that fixes the exact byte where it starts.
  EXPECT_EQ(real->rest.data() + real->rest.size(), text.data() + text.size()) << where();
  EXPECT_EQ(text.size() - real->rest.size(), model[0].second) << where();
  // For the text "([])" the model lists two equal readings, so the count must be 2, although value
  // and rest alone would look the same as for "[]".
  EXPECT_EQ(real->count, model.size()) << where();
}

// readsPrec and readPrec at every precedence, readListPrec likewise, and readList.
template <class T>
void compare(const Text& text) {
  const Model m(text);
  const Model::Parser<T> one = m.of(static_cast<T*>(nullptr));
  const Model::Parser<std::vector<T>> many = m.list(one);
  // The four levels lie on both sides of the two limits in the model: 10 still reads "Itemloc
  // Room{...}" and 11 does not, while 11 still reads a bare room and 12 does not.
  for (int prec : kPrecedences) {
    const Model::Results<T> expected = one(prec, 0);
    agree(text, prec, expected, Read<T>::readsPrec(prec, text), "readsPrec");
    agree(text, prec, expected, Read<T>::readPrec(prec)(text), "readPrec");
    agree(text, prec, many(prec, 0), Read<T>::readListPrec(prec)(text), "readListPrec");
  }
  agree(text, 0, many(0, 0), Read<T>::readList(text), "readList");
}

// The whole-text parse: the readings whose rest is only white space, none, one or more.
void compareread(const Text& text) {
  const Model m(text);
  std::vector<Gamestate> complete;
  for (const auto& [v, end] : m.state()(0, 0)) {
    // The model's own lexer decides what counts as a complete reading: from `end` it must find
    // nothing but white space.
    if (m.lex(end).kind == Token::kEnd) complete.push_back(v);
  }
  const std::variant<Gamestate, Failure> r = read(text);
  // Several complete readings are ambiguous even when their values are equal. A state with one
  // room named by "([])" has two of them, so read must answer kAmbiguous and not the value.
  if (complete.size() == 1) {
    ASSERT_EQ(r.index(), 0u) << text;
    EXPECT_TRUE(std::get<Gamestate>(r) == complete[0]) << text;
  } else {
    ASSERT_EQ(r.index(), 1u) << text;
    EXPECT_EQ(std::get<Failure>(r), complete.empty() ? Failure::kNoParse : Failure::kAmbiguous)
        << text;
  }
}

// Every sequence of up to `length` tokens drawn from `alphabet`, joined by `separator`.
template <class F>
void everysequence(const std::vector<std::string_view>& alphabet, std::size_t length,
                   std::string_view separator, F f) {
  // One index into the alphabet per position. Seven tokens up to length 5 make 19608 texts, and
  // one more step in length multiplies that by about seven, so raise lengths with care.
  std::vector<std::size_t> at;
  for (std::size_t n = 0; n <= length; ++n) {
    at.assign(n, 0);
    for (;;) {
      Text text;
      for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) text += separator;
        text += alphabet[at[i]];
      }
      f(text);
      // Counts like an odometer whose first position turns fastest: an index that reaches the
      // alphabet's size goes back to 0 and carries into the next. When the carry runs past the
      // last position, this length is done. For n = 0 that happens at once, after the empty text.
      std::size_t i = 0;
      while (i < n && ++at[i] == alphabet.size()) at[i++] = 0;
      if (i == n) break;
    }
  }
}

// ---- Small texts, all of them ----

// Each alphabet holds the tokens that matter to the type, a few that never fit, and
// pieces that join into other tokens when no blank stands between them.
TEST(ReaderModel, EveryShortTokenSequence) {
  // Without a blank, neighbours merge: "Nor" and "North" become one identifier, and "7" and "0x1F"
  // become the number 70 with "x1F" left.
  const std::vector<std::string_view> seps = {" ", ""};
  for (std::string_view sep : seps) {
    everysequence({"(", ")", "[", "]", ",", "North", "Nor"}, 5, sep, compare<Direction>);
    everysequence({"(", ")", ",", "Hat", "Blue", "]"}, 5, sep, compare<Item>);
    everysequence({"(", ")", ",", "Orange", "Box", "["}, 5, sep, compare<Portal>);
    everysequence({"(", ")", "[", "]", ",", "-", "7", "0x1F", "3.0", "="}, 5, sep,
                  compare<std::int64_t>);
    // Six tokens are just enough for "( ( [ ] ) )", the shortest text here with three readings.
    everysequence({"(", ")", "[", "]", ",", "'a'", "\"b\""}, 6, sep, compare<Text>);
    everysequence({"(", ")", "[", "]", ",", "North", "\"b\"", "'a'"}, 5, sep, compare<Exit>);
  }
  // A whole room counts as one token of the alphabet. Spelled out it takes 15, far beyond the
  // lengths that can be enumerated.
  const std::string_view room = R"(Room{name="a",desc="",exits=[]})";
  everysequence({"(", ")", "[", "]", ",", "Inv", "Itemloc", room}, 5, " ", compare<Itemloc>);
  everysequence({"(", ")", ",", "Nowhere", "Portalloc", room, "Inv"}, 5, " ", compare<Portalloc>);
  everysequence({"(", ")", ",", "Hat", "Inv", "Itemloc", room}, 5, " ",
                compare<std::pair<Item, Itemloc>>);
  everysequence({"(", ")", ",", "Blue", "Nowhere", "Portalloc", room}, 5, " ",
                compare<std::pair<Portal, Portalloc>>);
}

// Pieces that run together into longer tokens, or into none, when nothing stands between them.
TEST(ReaderModel, TokenBoundaries) {
  const std::vector<std::string_view> numbers = {"-", "=", "0", "x", "1", "o", "7",
                                                 ".", "e", "+", "F", "(", ")"};
  everysequence(numbers, 5, "", compare<std::int64_t>);
  const std::vector<std::string_view> words = {"North",  "'",      "_", "1", "\u00E9",
                                               "\u00A0", "\u0085", "(", ")"};
  everysequence(words, 4, "", compare<Direction>);
  const std::vector<std::string_view> literals = {"\"", "'", "\\", "SO", "H", "&",
                                                  "1",  " ", "^",  "x",  "[", "]"};
  // Five pieces are what it takes to put quotes around "\SOH" or around a gap of a backslash, a
  // blank and a backslash.
  everysequence(literals, 5, "", compare<Text>);
}

// ---- Larger texts: valid ones with their parts changed at random ----

class Texts {
 public:
  // The seed fixes the sequence of texts, so a failure comes back on the next run. The standard
  // does not fix the algorithm of uniform_int_distribution, so another standard library may
  // produce other texts.
  explicit Texts(std::uint32_t seed) : rng_(seed) {}

  // Uniform over 0 to n - 1; `n` must be at least 1.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // A text that reads, as tokens; some parentheses added around any value.
  using Tokens = std::vector<Text>;
  void wrap(Tokens& out, const std::function<void(Tokens&)>& inner) {
    // No parentheses three times out of four, otherwise one to three pairs. Deeper nesting adds
    // readings to list-form texts, and the model's work multiplies with them.
    const int k = below(4) == 0 ? 1 + below(3) : 0;
    for (int i = 0; i < k; ++i) out.push_back("(");
    inner(out);
    for (int i = 0; i < k; ++i) out.push_back(")");
  }
  void direction(Tokens& out) {
    static constexpr std::string_view kNames[] = {"North", "East", "West", "South"};
    wrap(out, [&](Tokens& o) { o.emplace_back(kNames[below(4)]); });
  }
  void text(Tokens& out) {
    wrap(out, [&](Tokens& o) {
      // The "\&" in the last literal matters: "\233\&7" is U+00E9 followed by "7", while "\2337"
      // would be a single escape with the value 2337.
      static constexpr std::string_view kLiterals[] = {R"("")", R"("Hall")", R"("a\SOH\&1")",
                                                       R"("\233\&7")"};
      if (below(3) != 0) {
        o.emplace_back(kLiterals[below(4)]);
        return;
      }
      // A second wrap inside the first, matching the two levels at which the model accepts
      // parentheses around a list of characters. This is where texts with several readings come
      // from.
      wrap(o, [&](Tokens& l) {
        l.push_back("[");
        for (int n = below(3), i = 0; i < n; ++i) {
          if (i > 0) l.push_back(",");
          wrap(l, [&](Tokens& c) { c.push_back(below(2) ? "'a'" : "'\\''"); });
        }
        l.push_back("]");
      });
    });
  }
  template <class F>
  void list(Tokens& out, int most, F element) {
    wrap(out, [&](Tokens& o) {
      o.push_back("[");
      // `most` is included in the range, and the length is drawn once, before the first element.
      for (int n = below(most + 1), i = 0; i < n; ++i) {
        if (i > 0) o.push_back(",");
        element(o);
      }
      o.push_back("]");
    });
  }
  template <class A, class B>
  void pair(Tokens& out, A a, B b) {
    wrap(out, [&](Tokens& o) {
      o.push_back("(");
      a(o);
      o.push_back(",");
      b(o);
      o.push_back(")");
    });
  }
  void exit(Tokens& out) {
    pair(
        out, [&](Tokens& o) { direction(o); }, [&](Tokens& o) { text(o); });
  }
  void room(Tokens& out) {
    wrap(out, [&](Tokens& o) {
      for (std::string_view t : {"Room", "{", "name", "="}) o.emplace_back(t);
      text(o);
      for (std::string_view t : {",", "desc", "="}) o.emplace_back(t);
      text(o);
      for (std::string_view t : {",", "exits", "="}) o.emplace_back(t);
      list(o, 2, [&](Tokens& e) { exit(e); });
      o.push_back("}");
    });
  }
  void place(Tokens& out, std::string_view word, std::string_view nullary) {
    wrap(out, [&](Tokens& o) {
      if (below(2)) {
        o.emplace_back(nullary);
        return;
      }
      o.emplace_back(word);
      room(o);
    });
  }
  void enumname(Tokens& out, std::initializer_list<std::string_view> names) {
    wrap(out,
         [&](Tokens& o) { o.emplace_back(names.begin()[below(static_cast<int>(names.size()))]); });
  }
  void itementry(Tokens& out) {
    pair(
        out,
        [&](Tokens& o) {
          enumname(o, {"Box", "Hat", "Baby", "Whistle"});
        },
        [&](Tokens& o) { place(o, "Itemloc", "Inv"); });
  }
  void portalentry(Tokens& out) {
    pair(
        out,
        [&](Tokens& o) {
          enumname(o, {"Blue", "Orange"});
        },
        [&](Tokens& o) { place(o, "Portalloc", "Nowhere"); });
  }
  void integer(Tokens& out) {
    wrap(out, [&](Tokens& o) {
      // The sign is a token of its own, so join may put white space after it, or run it together
      // with the "=" of a timer field so that the state no longer reads.
      if (below(2)) o.push_back("-");
      // The last two lie at the edges of the wrap to 64 bits: 2^64 - 1 reads as -1, and 2^63 as
      // the smallest integer.
      static constexpr std::string_view kNumbers[] = {
          "7", "0", "0x1F", "0o17", "18446744073709551615", "9223372036854775808"};
      o.emplace_back(kNumbers[below(6)]);
    });
  }
  void state(Tokens& out) {
    wrap(out, [&](Tokens& o) {
      for (std::string_view t : {"Gamestate", "{", "playerloc", "="}) o.emplace_back(t);
      room(o);
      for (std::string_view t : {",", "npcloc", "="}) o.emplace_back(t);
      room(o);
      for (std::string_view t : {",", "itemlocs", "="}) o.emplace_back(t);
      list(o, 2, [&](Tokens& e) { itementry(e); });
      for (std::string_view t : {",", "portallocs", "="}) o.emplace_back(t);
      list(o, 2, [&](Tokens& e) { portalentry(e); });
      for (std::string_view t : {",", "rooms", "="}) o.emplace_back(t);
      list(o, 1, [&](Tokens& e) { room(e); });
      for (std::string_view t : {",", "timer", "="}) o.emplace_back(t);
      integer(o);
      o.push_back("}");
    });
  }

  // Up to two changes: a token dropped, doubled, swapped with the next or put in.
  void mutate(Tokens& t) {
    static constexpr std::string_view kPool[] = {
        "(", ")", "[", "]", ",", "{", "}", "=", "-", "Inv", "North", "'a'", "\"x\"", "7", "Room"};
    // Zero to two changes. The test for an empty list also keeps below from being called with 0
    // after the last token has been dropped.
    for (int n = below(3); n > 0 && !t.empty(); --n) {
      const std::size_t i = static_cast<std::size_t>(below(static_cast<int>(t.size())));
      switch (below(4)) {
        case 0:
          t.erase(t.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        case 1:
          // `t[i]` refers into the vector being grown; std::vector::insert has to cope with that,
          // so no copy is needed first.
          t.insert(t.begin() + static_cast<std::ptrdiff_t>(i), t[i]);
          break;
        case 2:
          if (i + 1 < t.size()) std::swap(t[i], t[i + 1]);
          break;
        default:
          t.insert(t.begin() + static_cast<std::ptrdiff_t>(i),
                   Text(kPool[below(std::size(kPool))]));
      }
    }
  }

  // The tokens joined by white space of several kinds, or by none.
  Text join(const Tokens& t) {
    // The empty separator can merge tokens, as in "ItemlocRoom", and the last two are white space
    // of two and three bytes in UTF-8. Whether the result still reads is left to the model, which
    // sees the joined text only.
    static constexpr std::string_view kSeps[] = {" ", " ", "", "\n", "\u00A0", "\u3000"};
    Text out;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (i > 0) out += kSeps[below(std::size(kSeps))];
      out += t[i];
    }
    // Gives the readers a rest that is not empty, and makes the whole-text parse of a state fail
    // with kNoParse.
    if (below(4) == 0) out += " tail";
    return out;
  }

  template <class Build>
  Text make(Build build) {
    Tokens t;
    build(t);
    // Half of the texts skip the changes, so a good share of the cases reads successfully and the
    // values get compared too.
    if (below(2)) mutate(t);
    return join(t);
  }

 private:
  std::mt19937 rng_;
};

TEST(ReaderModel, ValuesWithChanges) {
  // All texts come from this one generator in turn, so adding, removing or reordering a call below
  // changes every text after it.
  Texts g(20240611);
  for (int n = 0; n < 3000; ++n) {
    compare<Exit>(g.make([&](auto& t) { g.exit(t); }));
    compare<Text>(g.make([&](auto& t) { g.text(t); }));
    compare<std::int64_t>(g.make([&](auto& t) { g.integer(t); }));
    compare<Room>(g.make([&](auto& t) { g.room(t); }));
    compare<Itemloc>(g.make([&](auto& t) { g.place(t, "Itemloc", "Inv"); }));
    compare<Portalloc>(g.make([&](auto& t) { g.place(t, "Portalloc", "Nowhere"); }));
    compare<std::pair<Item, Itemloc>>(g.make([&](auto& t) { g.itementry(t); }));
    compare<std::pair<Portal, Portalloc>>(g.make([&](auto& t) { g.portalentry(t); }));
    // A list of values, read by readList and readListPrec.
    compare<Room>(g.make([&](auto& t) { g.list(t, 2, [&](auto& e) { g.room(e); }); }));
    compare<Text>(g.make([&](auto& t) { g.list(t, 3, [&](auto& e) { g.text(e); }); }));
  }
  for (int n = 0; n < 600; ++n) {
    // Kept in a variable because both checks need the same text; a second call of make would give
    // another one.
    const Text text = g.make([&](auto& t) { g.state(t); });
    compare<Gamestate>(text);
    compareread(text);
  }
}

}  // namespace
}  // namespace quellstrom::codec
