// The hash key of this run, drawn once from the operating system's entropy source.
#ifndef QUELLSTROM_TYPES_RUNKEY_H_
#define QUELLSTROM_TYPES_RUNKEY_H_

#include "types/siphash.h"

namespace quellstrom {

// The same key for the whole run, drawn on first use. Names come from save texts, which
// anyone can write: under a fixed key they can be chosen to share one slot of the room
// index, and building the index of n rooms then costs n^2/2 probes.
const Hashkey& runkey();

}  // namespace quellstrom

#endif  // QUELLSTROM_TYPES_RUNKEY_H_
