// The command interpreter: a line cut into words and matched against the command table.
#ifndef QUELLSTROM_ENGINE_INTERPRETER_H_
#define QUELLSTROM_ENGINE_INTERPRETER_H_

#include <optional>
#include <string_view>
#include <vector>

#include "types/types.h"

namespace quellstrom::engine {

struct Io;

// The words of `line`, each lower-cased: the maximal runs of characters that are not
// white space, in line order. None for a line of white space only. runcommand cuts the
// same way but keeps no list: it looks at no more words than a pattern covers.
std::vector<Text> words(std::string_view line);

// Carries out the command that `line` names on `state` and returns the state the game
// goes on with, or nothing when the game ends (quit). A short form is rewritten into its
// full command and interpreted again within the same call, at most once.
std::optional<Gamestate> runcommand(Io& io, const Gamestate& state, std::string_view line);

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_INTERPRETER_H_
