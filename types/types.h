// The game's value types: rooms, places, the whole game state, and their equality.
//
// Every value is immutable once built. Records and lists are held through shared
// pointers, so a command that builds the next state from the last one copies handles,
// not rooms; equality first asks whether two handles share their body and only then
// compares fields, in declaration order.
#ifndef QUELLSTROM_TYPES_TYPES_H_
#define QUELLSTROM_TYPES_TYPES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quellstrom {

// A sequence of code points U+0000 to U+10FFFF, surrogates included, held as UTF-8 in
// which a surrogate is encoded like any other code point (three bytes). Two texts are
// equal exactly when their code points are, and byte order is code-point order.
using Text = std::string;

// Declaration order fixes equality, the save text and the reader: keep it.
enum class Direction : std::uint8_t { North, East, West, South };
enum class Item : std::uint8_t { Box, Hat, Baby, Whistle };
enum class Portal : std::uint8_t { Blue, Orange };

// The number of values of an enumeration above, one past its last; tables indexed by
// value are sized by it.
template <class E>
inline constexpr std::size_t kValues = 0;
template <>
inline constexpr std::size_t kValues<Direction> = static_cast<std::size_t>(Direction::South) + 1;
template <>
inline constexpr std::size_t kValues<Item> = static_cast<std::size_t>(Item::Whistle) + 1;
template <>
inline constexpr std::size_t kValues<Portal> = static_cast<std::size_t>(Portal::Orange) + 1;

// The display name: the constructor's name exactly ("North", "Box", "Blue").
std::string_view show(Direction d);
std::string_view show(Item i);
std::string_view show(Portal p);

// The display name followed by `following`; the precedence has no effect.
Text showsPrec(int precedence, Direction d, std::string_view following);
Text showsPrec(int precedence, Item i, std::string_view following);
Text showsPrec(int precedence, Portal p, std::string_view following);

// "[", the display names joined by ",", "]", then `following`.
Text showList(const std::vector<Direction>& values, std::string_view following);
Text showList(const std::vector<Item>& values, std::string_view following);
Text showList(const std::vector<Portal>& values, std::string_view following);

using Exit = std::pair<Direction, Text>;  // a direction and the name of the room it leads to
using Exits = std::vector<Exit>;

// A room record: `name`, `desc`, `exits`. A handle to a shared immutable body, cheap to
// copy.
class Room {
 public:
  Room(Text name, Text desc, Exits exits);

  const Text& name() const { return node_->name; }
  const Text& desc() const { return node_->desc; }
  const Exits& exits() const { return node_->exits; }

  // Structural: name, then desc, then exits; a shared body is equal without a look.
  friend bool operator==(const Room& a, const Room& b) noexcept;

 private:
  struct Body {
    Text name;
    Text desc;
    Exits exits;
  };

  std::shared_ptr<const Body> node_;
};  // class Room

// The nullary alternatives of the two place types.
struct Inv {
  bool operator==(const Inv&) const = default;
};
struct Nowhere {
  bool operator==(const Nowhere&) const = default;
};

// Where an item is: `Itemloc` carrying the room it lies in (the first alternative), or
// `Inv`, carried by the player. Equality compares the alternative first, then the room.
using Itemloc = std::variant<Room, Inv>;
// Where a portal is: `Portalloc` carrying the room it stands in, or `Nowhere`.
using Portalloc = std::variant<Room, Nowhere>;

// An immutable list shared between the states that did not change it.
template <class T>
class List {
 public:
  List() : items_(std::make_shared<const std::vector<T>>()) {}
  explicit List(std::vector<T> items)
      : items_(std::make_shared<const std::vector<T>>(std::move(items))) {}

  const std::vector<T>& items() const { return *items_; }
  std::size_t size() const { return items_->size(); }
  bool empty() const { return items_->empty(); }
  const T& operator[](std::size_t i) const { return (*items_)[i]; }
  auto begin() const { return items_->begin(); }
  auto end() const { return items_->end(); }

  friend bool operator==(const List& a, const List& b) {
    return a.items_ == b.items_ || *a.items_ == *b.items_;
  }

 private:
  std::shared_ptr<const std::vector<T>> items_;
};  // class List

using Itemlocs = List<std::pair<Item, Itemloc>>;
using Portallocs = List<std::pair<Portal, Portalloc>>;

// The map: a list of rooms in order, with an index from a name to the first room of that
// name. The index is built once, with the list, so a lookup costs the same in a world of
// six rooms and in one of millions; its hash is keyed per run, so names chosen in a save
// text cannot crowd it.
class Roomlist {
 public:
  Roomlist();
  explicit Roomlist(std::vector<Room> rooms);

  const std::vector<Room>& items() const { return body_->rooms; }
  std::size_t size() const { return body_->rooms.size(); }
  bool empty() const { return body_->rooms.empty(); }
  const Room& operator[](std::size_t i) const { return body_->rooms[i]; }
  auto begin() const { return body_->rooms.begin(); }
  auto end() const { return body_->rooms.end(); }

  // The first room in list order whose name is exactly `name`, or null.
  const Room* find(std::string_view name) const;

  friend bool operator==(const Roomlist& a, const Roomlist& b) {
    return a.body_ == b.body_ || a.body_->rooms == b.body_->rooms;
  }

 private:
  struct Body {
    std::vector<Room> rooms;
    std::vector<std::uint32_t> slots;  // open addressing: 1 + index into rooms, 0 = empty
  };
  std::shared_ptr<const Body> body_;
};  // class Roomlist

// The whole game. Fields in declaration order; equality compares them in that order and
// stops at the first that differs.
struct Gamestate {
  Room playerloc;
  Room npcloc;
  Itemlocs itemlocs;
  Portallocs portallocs;
  Roomlist rooms;
  std::int64_t timer;

  bool operator==(const Gamestate&) const = default;
};

}  // namespace quellstrom

#endif  // QUELLSTROM_TYPES_TYPES_H_
