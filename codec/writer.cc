// The save-text writer.
//
// One walk over the value renders it through a sink. show() walks twice: first with a
// sink that only counts, then into a string reserved to that exact size, so a large state
// is written without regrowing (and without twice its size in memory at any moment).
#include "codec/writer.h"

#include <cstddef>
#include <string>

#include "codec/escapes.h"
#include "codec/precedence.h"
#include "types/chars.h"
#include "types/utf8.h"

namespace quellstrom::codec {
namespace {

struct Measure {
  std::size_t size = 0;
  void put(char) { ++size; }
  void put(std::string_view s) { size += s.size(); }
};  // struct Measure

struct Append {
  Text& out;
  void put(char c) { out += c; }
  void put(std::string_view s) { out += s; }
};  // struct Append

template <class Sink>
class Writer {
 public:
  explicit Writer(Sink& sink) : sink_(sink) {}

  void state(int prec, const Gamestate& s) {
    openif(prec >= kArgPrec);
    sink_.put("Gamestate {playerloc = ");
    room(0, s.playerloc);
    sink_.put(", npcloc = ");
    room(0, s.npcloc);
    sink_.put(", itemlocs = ");
    list(s.itemlocs.items());
    sink_.put(", portallocs = ");
    list(s.portallocs.items());
    sink_.put(", rooms = ");
    list(s.rooms.items());
    sink_.put(", timer = ");
    number(0, s.timer);
    sink_.put('}');
    closeif(prec >= kArgPrec);
  }

  void room(int prec, const Room& r) {
    openif(prec >= kArgPrec);
    sink_.put("Room {name = ");
    text(r.name());
    sink_.put(", desc = ");
    text(r.desc());
    sink_.put(", exits = ");
    list(r.exits());
    sink_.put('}');
    closeif(prec >= kArgPrec);
  }

  void place(int prec, const Itemloc& p) { place(prec, p, "Itemloc ", "Inv"); }
  void place(int prec, const Portalloc& p) { place(prec, p, "Portalloc ", "Nowhere"); }

  // Every character outside U+0020..U+007E is escaped; runs of plain characters go out
  // whole. A byte that is not UTF-8 (outside the contract of Text) is written as the code
  // point of its value, so the writer stays total.
  void text(std::string_view t) {
    sink_.put('"');
    std::size_t i = 0;
    while (i < t.size()) {
      std::size_t plain = i;
      while (plain < t.size() && isasciiprint(static_cast<unsigned char>(t[plain])) &&
             t[plain] != '"' && t[plain] != '\\') {
        ++plain;
      }
      if (plain > i) {
        sink_.put(t.substr(i, plain - i));
        i = plain;
        continue;
      }
      Decoded d = decodefirst(std::string_view(t).substr(i));
      if (d.code == kNotacode) d.code = static_cast<unsigned char>(t[i]);
      i += d.size;
      character(d.code, t.substr(i));
    }
    sink_.put('"');
  }

  void number(int prec, std::int64_t n) {
    const bool negative = n < 0;
    openif(negative && prec > kNegatePrec);
    std::uint64_t magnitude = static_cast<std::uint64_t>(n);
    if (negative) {
      sink_.put('-');
      magnitude = 0 - magnitude;
    }
    decimal(magnitude);
    closeif(negative && prec > kNegatePrec);
  }

  // An exit, an item entry or a portal entry: the enumeration's name, then the second
  // component at precedence 0.
  template <class E, class X>
  void element(const std::pair<E, X>& e) {
    sink_.put('(');
    sink_.put(quellstrom::show(e.first));
    sink_.put(',');
    component(e.second);
    sink_.put(')');
  }
  void element(const Room& r) { room(0, r); }
  void element(const Itemloc& p) { place(0, p); }
  void element(const Portalloc& p) { place(0, p); }
  void element(const Gamestate& s) { state(0, s); }

  template <class T>
  void list(const std::vector<T>& values) {
    sink_.put('[');
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) sink_.put(',');
      element(values[i]);
    }
    sink_.put(']');
  }

 private:
  void component(const Text& t) { text(t); }
  void component(const Itemloc& p) { place(0, p); }
  void component(const Portalloc& p) { place(0, p); }

  template <class Place>
  void place(int prec, const Place& p, std::string_view word, std::string_view nullary) {
    const Room* r = std::get_if<Room>(&p);
    if (r == nullptr) return sink_.put(nullary);
    openif(prec >= kArgPrec);
    sink_.put(word);
    room(kArgPrec, *r);
    closeif(prec >= kArgPrec);
  }

  // One character that is not plain ASCII, followed in its text by `rest`: a numeric
  // escape before a digit, and "\SO" before an "H", are closed with "\&".
  void character(char32_t c, std::string_view rest) {
    if (c == '"') return sink_.put("\\\"");
    if (c > 0x7F) {
      sink_.put('\\');
      decimal(c);
      if (!rest.empty() && isasciidigit(static_cast<unsigned char>(rest.front()))) {
        sink_.put("\\&");
      }
      return;
    }
    if (c == kDelete) {
      sink_.put('\\');
      return sink_.put(kDeleteName);
    }
    if (c == '\\') return sink_.put("\\\\");
    if (c >= 0x20) return sink_.put(static_cast<char>(c));
    for (const Letterescape& e : kLetterEscapes) {
      if (e.code == c) {
        sink_.put('\\');
        return sink_.put(e.letter);
      }
    }
    sink_.put('\\');
    sink_.put(kControlNames[c]);
    if (c == 0x0E && rest.starts_with('H')) sink_.put("\\&");
  }

  void decimal(std::uint64_t n) {
    char digits[20];
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n != 0);
    while (count > 0) sink_.put(digits[--count]);
  }

  void openif(bool b) {
    if (b) sink_.put('(');
  }
  void closeif(bool b) {
    if (b) sink_.put(')');
  }

  Sink& sink_;
};  // class Writer

// Renders with `draw` (a callable taking a Writer) into a string sized exactly, then
// appends `following`.
template <class Draw>
Text render(Draw draw, std::string_view following) {
  Measure measure;
  Writer<Measure> sizer(measure);
  draw(sizer);
  Text out;
  out.reserve(measure.size + following.size());
  Append append{out};
  Writer<Append> writer(append);
  draw(writer);
  out += following;
  return out;
}

template <class T>
Text renderlist(const std::vector<T>& values, std::string_view following) {
  return render([&](auto& w) { w.list(values); }, following);
}

}  // namespace

Text show(const Gamestate& state) { return showsPrec(0, state, ""); }
Text show(const Room& room) { return showsPrec(0, room, ""); }
Text show(const Itemloc& place) { return showsPrec(0, place, ""); }
Text show(const Portalloc& place) { return showsPrec(0, place, ""); }

Text showsPrec(int precedence, const Room& room, std::string_view following) {
  return render([&](auto& w) { w.room(precedence, room); }, following);
}
Text showsPrec(int precedence, const Itemloc& place, std::string_view following) {
  return render([&](auto& w) { w.place(precedence, place); }, following);
}
Text showsPrec(int precedence, const Portalloc& place, std::string_view following) {
  return render([&](auto& w) { w.place(precedence, place); }, following);
}
Text showsPrec(int precedence, const Gamestate& state, std::string_view following) {
  return render([&](auto& w) { w.state(precedence, state); }, following);
}
Text showsPrec(int, const Text& text, std::string_view following) {
  return render([&](auto& w) { w.text(text); }, following);
}
Text showsPrec(int precedence, std::int64_t number, std::string_view following) {
  return render([&](auto& w) { w.number(precedence, number); }, following);
}
Text showsPrec(int, const Exit& exit, std::string_view following) {
  return render([&](auto& w) { w.element(exit); }, following);
}
Text showsPrec(int, const std::pair<Item, Itemloc>& entry, std::string_view following) {
  return render([&](auto& w) { w.element(entry); }, following);
}
Text showsPrec(int, const std::pair<Portal, Portalloc>& entry, std::string_view following) {
  return render([&](auto& w) { w.element(entry); }, following);
}

Text showList(const std::vector<Room>& rooms, std::string_view following) {
  return renderlist(rooms, following);
}
Text showList(const std::vector<Itemloc>& places, std::string_view following) {
  return renderlist(places, following);
}
Text showList(const std::vector<Portalloc>& places, std::string_view following) {
  return renderlist(places, following);
}
Text showList(const std::vector<Gamestate>& states, std::string_view following) {
  return renderlist(states, following);
}
Text showList(const Exits& exits, std::string_view following) {
  return renderlist(exits, following);
}
Text showList(const std::vector<std::pair<Item, Itemloc>>& entries, std::string_view following) {
  return renderlist(entries, following);
}
Text showList(const std::vector<std::pair<Portal, Portalloc>>& entries,
              std::string_view following) {
  return renderlist(entries, following);
}

}  // namespace quellstrom::codec
