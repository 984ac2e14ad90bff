// The six rooms, the items, the character's name and the console texts.
#include "engine/world.h"

#include <array>
#include <vector>

#include "engine/io.h"

namespace quellstrom::engine {
namespace {

// Holds the built-in world and the console texts as constants, and builds the room list from them
// on the first call of allrooms. The spans and views handed out point into static storage, so they
// stay valid for the run. Exits refer to rooms by name, so a target must match a room's name
// letter for letter for findroom to find it. Each printing function makes a single put; the line
// tables are joined before theirs.
constexpr std::array<Item, 4> kAllitems = {Item::Hat, Item::Baby, Item::Box, Item::Whistle};

constexpr std::string_view kNpcname = "That call me maybe girl";

// Blanks before a line end belong to the text: the last two lines here each end in one, and the
// size that the test expects, 239, counts them. No line feed closes a description.
constexpr std::string_view kFoyer =
    "-- THE FOYER --\n"
    "You find yourself in a fantastically decorated hallway with three big doors. It\n"
    "seems a shame that the wall paintings have decayed so much over the years, but \n"
    "there doesn't seem to have been anybody around to repair them. ";
constexpr std::string_view kDungeon =
    "-- THE DUNGEON --\n"
    "This is a dark damp dungeon. It's not the best you've seen, but it's up there.";
// The four lines take 18, 23, 29 and 18 bytes, 88 in all, with the three line feeds and the blanks
// before two of them counted.
constexpr std::string_view kKitchen =
    "-- THE KITCHEN --\n"
    "This is your kitchen. \n"
    "There are many like it, but \n"
    "This one is green.";
constexpr std::string_view kAttic =
    "-- THE ATTIC --\n"
    "It's a bit warmer up here in the attic. There are dusty piles of junk as far as\n"
    "you can see, which isn't very far.";
constexpr std::string_view kCellar =
    "-- THE CELLAR --\n"
    "Once your eyes have become adjusted to the darkness, this cellar is actually \n"
    "pretty nice. There's no wine though.";
constexpr std::string_view kBedroom =
    "-- THE BEDROOM --\n"
    "The bedroom is a somewhat ordinary room with a bed. Looking all around the room\n"
    "fails to reveal any further beds.";

// Columns: a command line puts "-" in column 18 and its explanation from column 20; a
// continuation line starts there too.
constexpr std::array<std::string_view, 13> kHelptext = {
    "Legal commands are:",
    " help, h, ?      - display this help screen",
    " go <dir>        - move some direction. \"go\" may be omitted,",
    "                   and directions can be abbreviated to their",
    "                   first letter. Directions are North, South,",
    "                   East, West.",
    " look, l         - shows information about the current area",
    " get <obj>       - picks up an object. Can be abbreviated \"g\"",
    " drop <obj>      - drops an object. Can be abbreviated \"d\"",
    " inventory, inv  - shows your inventory",
    " quit, q         - quits the game",
    " warp            - teleports you to a random room, if yo have",
    "                   the ASHPD",
};

// The bound is left open, so the included list sets it. The entries carry no line feeds, because
// printlines adds them.
constexpr std::string_view kTitlebanner[] = {
#include "engine/banner.inc"
};

constexpr std::string_view kCantdo = "You can't do that.\n";
constexpr std::string_view kPrompt = "* command or (?) * : ";
// The first four lines end in a blank that is part of the text. The tests compare against a
// separate copy in testing.h, so an edit here needs the same edit there.
constexpr std::string_view kWintext =
    "As soon as you squeeze the hat, the box, and the baby all into your pockets, \n"
    "something suddenly happens. There's some swirly something, and then some other \n"
    "thing, and then lots of other things. Suddenly you awake somewhere and are \n"
    "filled with some sort of feeling. You will never forget this adventure with \n"
    "something something etc.\n"
    "\n"
    "Thanks for playing!\n";
constexpr std::string_view kQuittext =
    "Today is a sad day. You've let a lot of people down. In particular the baby.\n"
    "Play again soon!\n";
constexpr std::string_view kOutoftimetext =
    "That strange glowing sensation you hear is the smell of the Quellstrom.\n"
    "You ran out of time, and so did that baby.\n";
constexpr std::string_view kWelcometext =
    "\n"
    "Welcome to Quellstrom\n"
    "  a thrilling text adventure where you get 4 things and then win.\n"
    "\n";

// The lines of `lines`, each with its line feed, as one piece.
void printlines(Console& console, std::span<const std::string_view> lines) {
  // Gathered first so that the console gets the block whole; with no lines it still gets one put,
  // of empty text.
  Text out;
  for (std::string_view line : lines) {
    out += line;
    out += '\n';
  }
  console.put(out);
}

// Takes the exits by value, so that a list built in the call can be moved on rather than copied.
Room builtin(std::string_view name, std::string_view desc, Exits exits) {
  return Room(Text(name), Text(desc), std::move(exits));
}

}  // namespace

const Roomlist& allrooms() {
  using enum Direction;
  // The order matters: warp draws an index into the list, so 2 means Kitchen. Each passage is
  // entered from both sides, as Foyer's East to Kitchen is matched by Kitchen's West to Foyer; a
  // passage added on one side only breaks the grid test.
  static const Roomlist rooms(std::vector<Room>{
      builtin("Foyer", kFoyer, {{North, "Dungeon"}, {East, "Kitchen"}, {South, "Attic"}}),
      builtin("Dungeon", kDungeon, {{East, "Bedroom"}, {South, "Foyer"}}),
      builtin("Kitchen", kKitchen, {{West, "Foyer"}, {North, "Bedroom"}, {South, "Cellar"}}),
      builtin("Attic", kAttic, {{North, "Foyer"}, {East, "Cellar"}}),
      builtin("Cellar", kCellar, {{West, "Attic"}, {North, "Kitchen"}}),
      builtin("Bedroom", kBedroom, {{West, "Dungeon"}, {South, "Kitchen"}}),
  });
  return rooms;
}

std::span<const Item> allitems() { return kAllitems; }

std::string_view npcname() { return kNpcname; }

std::span<const std::string_view> helptext() { return kHelptext; }

// Shares its name with the printing overload below; without a console the call only hands out the
// lines.
std::span<const std::string_view> titlebanner() { return kTitlebanner; }

// These texts hold their own line feeds and go out as they stand, unlike the two line tables,
// which go through printlines.
void cantdo(Console& console) { console.put(kCantdo); }
void prompt(Console& console) { console.put(kPrompt); }
void wintext(Console& console) { console.put(kWintext); }
void quittext(Console& console) { console.put(kQuittext); }
void outoftimetext(Console& console) { console.put(kOutoftimetext); }
void welcometext(Console& console) { console.put(kWelcometext); }

void titlebanner(Console& console) { printlines(console, kTitlebanner); }
void printhelp(Console& console) { printlines(console, kHelptext); }

}  // namespace quellstrom::engine
