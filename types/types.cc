// Equality, display names and the room index of the game's value types.
#include "types/types.h"

#include <iterator>

#include "types/runkey.h"
#include "types/siphash.h"

namespace quellstrom {
namespace {

// One table per enumeration, in declaration order, each with a name for every value.
constexpr std::string_view kDirectionNames[] = {"North", "East", "West", "South"};
constexpr std::string_view kItemNames[] = {"Box", "Hat", "Baby", "Whistle"};
constexpr std::string_view kPortalNames[] = {"Blue", "Orange"};
// The asserts compare lengths only. The order of the names must also match the enumerators, since
// show() uses the enum value as the index.
static_assert(std::size(kDirectionNames) == kValues<Direction>);
static_assert(std::size(kItemNames) == kValues<Item>);
static_assert(std::size(kPortalNames) == kValues<Portal>);

// The comma goes in before each element except the first, so an empty list gives "[]" and {Baby,
// Box} followed by "x" gives "[Baby,Box]x".
template <class E>
Text showlistof(const std::vector<E>& values, std::string_view following) {
  Text out = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    out += show(values[i]);
  }
  out += ']';
  out += following;
  return out;
}

Text concat(std::string_view a, std::string_view b) {
  Text out;
  out.reserve(a.size() + b.size());
  out += a;
  out += b;
  return out;
}

}  // namespace

std::string_view show(Direction d) { return kDirectionNames[static_cast<std::size_t>(d)]; }
std::string_view show(Item i) { return kItemNames[static_cast<std::size_t>(i)]; }
std::string_view show(Portal p) { return kPortalNames[static_cast<std::size_t>(p)]; }

Text showsPrec(int, Direction d, std::string_view following) { return concat(show(d), following); }
Text showsPrec(int, Item i, std::string_view following) { return concat(show(i), following); }
Text showsPrec(int, Portal p, std::string_view following) { return concat(show(p), following); }

Text showList(const std::vector<Direction>& values, std::string_view following) {
  return showlistof(values, following);
}
Text showList(const std::vector<Item>& values, std::string_view following) {
  return showlistof(values, following);
}
Text showList(const std::vector<Portal>& values, std::string_view following) {
  return showlistof(values, following);
}

Room::Room(Text name, Text desc, Exits exits)
    : node_(
          std::make_shared<const Body>(Body{std::move(name), std::move(desc), std::move(exits)})) {}

// Bodies never change after construction, so one shared pointer means equal fields. Exits compare
// as a sequence: the same exits in another order make the rooms unequal.
bool operator==(const Room& a, const Room& b) noexcept {
  if (a.node_ == b.node_) return true;
  const Room::Body& x = *a.node_;
  const Room::Body& y = *b.node_;
  return x.name == y.name && x.desc == y.desc && x.exits == y.exits;
}

// Leaves `slots` empty, without even a zero slot; find() tests for that before it computes a mask.
Roomlist::Roomlist() : body_(std::make_shared<const Body>()) {}

Roomlist::Roomlist(std::vector<Room> rooms) {
  auto body = std::make_shared<Body>();
  body->rooms = std::move(rooms);
  // A power of two, so that `& mask` can stand for the modulo, and at least twice the number of
  // rooms, so that free slots remain to end every probe. 4 rooms get 8 slots, 5 rooms get 16.
  std::size_t capacity = 8;
  while (capacity < 2 * body->rooms.size()) capacity *= 2;
  body->slots.assign(capacity, 0);
  const std::size_t mask = capacity - 1;
  const Hashkey& key = runkey();
  for (std::size_t i = 0; i < body->rooms.size(); ++i) {
    const Text& name = body->rooms[i].name();
    std::size_t slot = siphash(key, name) & mask;
    // The first room of a name keeps the slot: lookups take the first match in list order.
    while (body->slots[slot] != 0 && body->rooms[body->slots[slot] - 1].name() != name) {
      slot = (slot + 1) & mask;
    }
    // An occupied slot here already holds this name. For Yard, Hall, Hall the second room stores 2
    // and the third stores nothing, though it stays in `rooms`.
    if (body->slots[slot] == 0) body->slots[slot] = static_cast<std::uint32_t>(i + 1);
  }
  body_ = std::move(body);
}

// The result points into the shared body and is valid only while some Roomlist still holds that
// body.
const Room* Roomlist::find(std::string_view name) const {
  const std::vector<std::uint32_t>& slots = body_->slots;
  if (slots.empty()) return nullptr;
  const std::size_t mask = slots.size() - 1;
  // Must probe as the constructor does: same key, mask and step. Entries are never removed, so a
  // zero slot proves the name absent.
  for (std::size_t slot = siphash(runkey(), name) & mask; slots[slot] != 0;
       slot = (slot + 1) & mask) {
    const Room& room = body_->rooms[slots[slot] - 1];
    if (room.name() == name) return &room;
  }
  return nullptr;
}

}  // namespace quellstrom
