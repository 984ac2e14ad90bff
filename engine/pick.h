// Random picks from a list, with the failure of a pick from an empty one.
#ifndef QUELLSTROM_ENGINE_PICK_H_
#define QUELLSTROM_ENGINE_PICK_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "types/fault.h"
#include "types/types.h"

namespace quellstrom::engine {

class Random;

// An index drawn uniformly from the closed range between 0 and size - 1, the bounds
// taken in increasing order: -1..0 for an empty list, so the draw itself never fails.
std::int64_t randompick(Random& random, std::size_t size);

// The fault of using element `index` of a list of `size` elements, or nothing when the
// index is inside the list. Each message ends with its own line feed.
std::optional<std::string> pickfault(std::size_t size, std::int64_t index);

// Element `index` of `list`; raises the fault of pickfault when there is none.
template <class T>
const T& pickat(const std::vector<T>& list, std::int64_t index) {
  if (std::optional<std::string> fault = pickfault(list.size(), index)) throw Fault(*fault);
  return list[static_cast<std::size_t>(index)];
}

}  // namespace quellstrom::engine

#endif  // QUELLSTROM_ENGINE_PICK_H_
