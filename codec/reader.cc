// The save-text reader.
//
// The grammar is deterministic except for how a run of "(" is shared between nested
// layers of optional parentheses, so the reader never backtracks: at the start of a value
// it counts the run of k "(" instead of recursing, and the first token after the run fixes
// the alternative.
//   - For most values all k belong to the value's own optional parentheses, and exactly k
//     ")" must follow its core. Inside at least one "(" the core is read at precedence 0.
//   - A pair needs one "(" of its own, and its first component, an enumeration, may have
//     parentheses of its own; the number of ")" right after the enumeration's name fixes
//     that share, and the remaining "(" belong to the pair's optional parentheses.
//   - A text in list form has optional parentheses both around the text and around the
//     list: the k "(" split between them in k + 1 ways with one value and one rest, which
//     multiplies the count of readings by k + 1.
// Each token is lexed once, so a text is read in time linear in its length; the recursion
// follows the grammar's fixed depth (a state holds rooms, which hold exits, which hold
// texts), never the nesting of parentheses in the input.
#include "codec/reader.h"

#include "codec/lexer.h"
#include "codec/precedence.h"
#include "types/utf8.h"

namespace quellstrom::codec {
namespace {

template <class T>
struct Tag {};

// The names are the display names: every value of the enumeration is tried, and since
// the names differ, at most one matches.
template <class E>
std::optional<E> enumname(std::string_view word) {
  for (std::size_t i = 0; i < kValues<E>; ++i) {
    if (quellstrom::show(static_cast<E>(i)) == word) return static_cast<E>(i);
  }
  return std::nullopt;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : lex_(text) {}

  std::size_t pos() const { return lex_.pos(); }
  std::uint64_t count() const { return count_; }
  bool atend() { return lex_.atend(); }

  // One reader per type, chosen by the tag.
  std::optional<Direction> parse(Tag<Direction>, int) { return enumeration<Direction>(); }
  std::optional<Item> parse(Tag<Item>, int) { return enumeration<Item>(); }
  std::optional<Portal> parse(Tag<Portal>, int) { return enumeration<Portal>(); }
  std::optional<std::int64_t> parse(Tag<std::int64_t>, int) { return integer(); }
  std::optional<Text> parse(Tag<Text>, int) { return text(); }
  std::optional<Room> parse(Tag<Room>, int prec) { return room(prec); }
  std::optional<Itemloc> parse(Tag<Itemloc>, int prec) {
    return place<Itemloc>(prec, "Itemloc", "Inv", Inv{});
  }
  std::optional<Portalloc> parse(Tag<Portalloc>, int prec) {
    return place<Portalloc>(prec, "Portalloc", "Nowhere", Nowhere{});
  }
  std::optional<Gamestate> parse(Tag<Gamestate>, int prec) { return state(prec); }
  template <class E, class X>
  std::optional<std::pair<E, X>> parse(Tag<std::pair<E, X>>, int) {
    return pair<E, X>();
  }
  template <class T>
  std::optional<std::vector<T>> parse(Tag<std::vector<T>>, int) {
    return list<T>();
  }

 private:
  // Exactly k ")" tokens, closing the k "(" that opened the value.
  bool testclose(std::size_t k) {
    for (; k > 0; --k) {
      if (!lex_.testnext(')')) return false;
    }
    return true;
  }

  // keyword := the identifier `word` exactly
  bool testkeyword(std::string_view word) { return lex_.takeidentifier() == word; }
  // field := label "="
  bool testfield(std::string_view label) { return testkeyword(label) && lex_.testequals(); }

  void multiply(std::uint64_t n) {
    count_ = count_ > kManyReadings / n ? kManyReadings : count_ * n;
  }

  // enumeration := "("^k Name ")"^k
  template <class E>
  std::optional<E> enumeration() {
    const std::size_t k = lex_.takerun('(');
    std::optional<E> value = enumname<E>(lex_.takeidentifier());
    if (!value || !testclose(k)) return std::nullopt;
    return value;
  }

  // integer := "("^k ["-"] Number ")"^k, the number without fraction or exponent
  std::optional<std::int64_t> integer() {
    const std::size_t k = lex_.takerun('(');
    const bool negative = lex_.testminus();
    std::optional<std::uint64_t> value = lex_.takenumber();
    if (!value || !testclose(k)) return std::nullopt;
    if (negative) *value = 0 - *value;  // wraps modulo 2^64, as the value itself does
    return static_cast<std::int64_t>(*value);
  }

  // text := "("^k (Literal | characters) ")"^k
  // The one return hands `out` back in place: a state holds three texts per room.
  std::optional<Text> text() {
    const std::size_t k = lex_.takerun('(');
    std::optional<Text> out = lex_.peek() == '"' ? lex_.taketext() : characters(k);
    if (out && !testclose(k)) out.reset();
    return out;
  }

  // characters := "[" [character {"," character}] "]", inside the k "(" of its text
  std::optional<Text> characters(std::size_t k) {
    std::optional<Text> out;
    if (!lex_.testnext('[')) return out;
    out.emplace();
    if (!lex_.testnext(']')) {
      do {
        const std::size_t inner = lex_.takerun('(');
        const char32_t c = lex_.takechar();
        if (c == kNotacode || !testclose(inner)) {
          out.reset();
          return out;
        }
        encode(c, *out);
      } while (lex_.testnext(','));
      if (!lex_.testnext(']')) {
        out.reset();
        return out;
      }
    }
    multiply(k + 1);
    return out;
  }

  // list := "("^k "[" [element {"," element}] "]" ")"^k
  template <class T>
  std::optional<std::vector<T>> list() {
    const std::size_t k = lex_.takerun('(');
    if (!lex_.testnext('[')) return std::nullopt;
    std::vector<T> out;
    if (!lex_.testnext(']')) {
      do {
        std::optional<T> element = parse(Tag<T>{}, 0);
        if (!element) return std::nullopt;
        out.push_back(std::move(*element));
      } while (lex_.testnext(','));
      if (!lex_.testnext(']')) return std::nullopt;
    }
    if (!testclose(k)) return std::nullopt;
    return out;
  }

  // pair := "("^w "(" "("^a Name ")"^a "," second ")" ")"^w
  template <class E, class X>
  std::optional<std::pair<E, X>> pair() {
    const std::size_t k = lex_.takerun('(');
    if (k == 0) return std::nullopt;
    std::optional<E> first = enumname<E>(lex_.takeidentifier());
    if (!first) return std::nullopt;
    const std::size_t a = lex_.takerun(')');
    if (a > k - 1 || !lex_.testnext(',')) return std::nullopt;
    std::optional<X> second = parse(Tag<X>{}, 0);
    if (!second || !lex_.testnext(')') || !testclose(k - 1 - a)) return std::nullopt;
    return std::pair<E, X>(*first, std::move(*second));
  }

  // room := "("^k "Room" "{" "name" "=" text "," "desc" "=" text "," "exits" "=" exits "}"
  //         ")"^k, bare only up to precedence 11
  std::optional<Room> room(int prec) {
    const std::size_t k = lex_.takerun('(');
    if (k > 0) prec = 0;
    if (prec > kArgPrec || !testkeyword("Room") || !lex_.testnext('{') || !testfield("name")) {
      return std::nullopt;
    }
    std::optional<Text> name = text();
    if (!name || !lex_.testnext(',') || !testfield("desc")) return std::nullopt;
    std::optional<Text> desc = text();
    if (!desc || !lex_.testnext(',') || !testfield("exits")) return std::nullopt;
    std::optional<Exits> exits = list<Exit>();
    if (!exits || !lex_.testnext('}') || !testclose(k)) return std::nullopt;
    return Room(std::move(*name), std::move(*desc), std::move(*exits));
  }

  // place := "("^k (Nullary | Word room@11) ")"^k, the second bare only up to precedence 10
  template <class Place, class Nullary>
  std::optional<Place> place(int prec, std::string_view word, std::string_view nullary,
                             Nullary none) {
    const std::size_t k = lex_.takerun('(');
    if (k > 0) prec = 0;
    const std::string_view id = lex_.takeidentifier();
    std::optional<Place> out;
    if (id == nullary) {
      out = none;
    } else if (id == word && prec <= kAppPrec) {
      std::optional<Room> r = room(kArgPrec);
      if (r) out = std::move(*r);
    }
    if (!out || !testclose(k)) return std::nullopt;
    return out;
  }

  // state := "("^k "Gamestate" "{" "playerloc" "=" room "," "npcloc" "=" room ","
  //          "itemlocs" "=" [(Item, Itemloc)] "," "portallocs" "=" [(Portal, Portalloc)] ","
  //          "rooms" "=" [room] "," "timer" "=" integer "}" ")"^k, bare only up to 11
  std::optional<Gamestate> state(int prec) {
    const std::size_t k = lex_.takerun('(');
    if (k > 0) prec = 0;
    if (prec > kArgPrec || !testkeyword("Gamestate") || !lex_.testnext('{') ||
        !testfield("playerloc")) {
      return std::nullopt;
    }
    std::optional<Room> playerloc = room(0);
    if (!playerloc || !lex_.testnext(',') || !testfield("npcloc")) return std::nullopt;
    std::optional<Room> npcloc = room(0);
    if (!npcloc || !lex_.testnext(',') || !testfield("itemlocs")) return std::nullopt;
    auto itemlocs = list<std::pair<Item, Itemloc>>();
    if (!itemlocs || !lex_.testnext(',') || !testfield("portallocs")) return std::nullopt;
    auto portallocs = list<std::pair<Portal, Portalloc>>();
    if (!portallocs || !lex_.testnext(',') || !testfield("rooms")) return std::nullopt;
    std::optional<std::vector<Room>> rooms = list<Room>();
    if (!rooms || !lex_.testnext(',') || !testfield("timer")) return std::nullopt;
    std::optional<std::int64_t> timer = integer();
    if (!timer || !lex_.testnext('}') || !testclose(k)) return std::nullopt;
    return Gamestate{std::move(*playerloc),          std::move(*npcloc),
                     Itemlocs(std::move(*itemlocs)), Portallocs(std::move(*portallocs)),
                     Roomlist(std::move(*rooms)),    *timer};
  }

  Lexer lex_;
  std::uint64_t count_ = 1;
};  // class Parser

template <class T>
Readings<T> run(int precedence, std::string_view text) {
  Parser parser(text);
  std::optional<T> value = parser.parse(Tag<T>{}, precedence);
  if (!value) return std::nullopt;
  return Reading<T>{std::move(*value), text.substr(parser.pos()), parser.count()};
}

}  // namespace

std::variant<Gamestate, Failure> read(std::string_view text) {
  Parser parser(text);
  std::optional<Gamestate> state = parser.parse(Tag<Gamestate>{}, 0);
  if (!state || !parser.atend()) return Failure::kNoParse;
  if (parser.count() > 1) return Failure::kAmbiguous;
  return std::move(*state);
}

template <class T>
Readings<T> Read<T>::readsPrec(int precedence, std::string_view text) {
  return run<T>(precedence, text);
}

template <class T>
Readings<std::vector<T>> Read<T>::readList(std::string_view text) {
  return run<std::vector<T>>(0, text);
}

template <class T>
Reader<T> Read<T>::readPrec(int precedence) {
  return Reader<T>(precedence, &run<T>);
}

template <class T>
Reader<std::vector<T>> Read<T>::readListPrec(int precedence) {
  return Reader<std::vector<T>>(precedence, &run<std::vector<T>>);
}

template struct Read<Direction>;
template struct Read<Item>;
template struct Read<Portal>;
template struct Read<Room>;
template struct Read<Itemloc>;
template struct Read<Portalloc>;
template struct Read<Gamestate>;
template struct Read<Text>;
template struct Read<std::int64_t>;
template struct Read<Exit>;
template struct Read<std::pair<Item, Itemloc>>;
template struct Read<std::pair<Portal, Portalloc>>;

}  // namespace quellstrom::codec
