// Drawing an index and the failure of an index outside its list.
#include "engine/pick.h"

#include "engine/io.h"

namespace quellstrom::engine {

std::int64_t randompick(Random& random, std::size_t size) {
  const std::int64_t last = static_cast<std::int64_t>(size) - 1;
  return last < 0 ? random.uniform(last, 0) : random.uniform(0, last);
}

std::optional<std::string> pickfault(std::size_t size, std::int64_t index) {
  if (index < 0) return "(!!): negative index\n";
  if (static_cast<std::uint64_t>(index) >= size) return "(!!): index too large\n";
  return std::nullopt;
}

}  // namespace quellstrom::engine
