// The splittable generator and the clock-seeded source of the run.
#include "platform/random.h"

#include <time.h>

#include <bit>

namespace quellstrom::platform {
namespace {

constexpr std::uint64_t kGoldenGamma = 0x9e3779b97f4a7c15ull;

std::uint64_t mix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

std::uint64_t mix64variant(std::uint64_t z) {
  z = (z ^ (z >> 33)) * 0xff51afd7ed558ccdull;
  z = (z ^ (z >> 33)) * 0xc4ceb9fe1a85ec53ull;
  return z ^ (z >> 33);
}

// An odd increment with enough bit changes that its stream does not look regular.
std::uint64_t mixgamma(std::uint64_t z) {
  z = mix64variant(z) | 1;
  if (std::popcount(z ^ (z >> 1)) < 24) z ^= 0xaaaaaaaaaaaaaaaaull;
  return z;
}

std::uint64_t nanoseconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1000000000ull +
         static_cast<std::uint64_t>(t.tv_nsec);
}

}  // namespace

Splitmix::Splitmix(std::uint64_t seed) : seed_(seed), gamma_(kGoldenGamma) {}

std::uint64_t Splitmix::next() {
  seed_ += gamma_;
  return mix64(seed_);
}

Splitmix Splitmix::split() {
  std::uint64_t seed = next();
  seed_ += gamma_;
  return Splitmix(seed, mixgamma(seed_));
}

std::int64_t uniformin(Splitmix& generator, std::int64_t lo, std::int64_t hi) {
  std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
  if (span == 0) return static_cast<std::int64_t>(generator.next());  // the whole range
  // Draws below `threshold` would favour the low residues; at most half are thrown away.
  std::uint64_t threshold = (0 - span) % span;
  for (;;) {
    std::uint64_t x = generator.next();
    if (x >= threshold) return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + x % span);
  }
}

std::int64_t Clockrandom::uniform(std::int64_t lo, std::int64_t hi) {
  if (!generator_) {
    std::uint64_t seed = mix64(nanoseconds(CLOCK_REALTIME)) ^ nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    generator_.emplace(seed);
  }
  Splitmix half = generator_->split();
  return uniformin(half, lo, hi);
}

engine::Random& processrandom() {
  static Clockrandom random;
  return random;
}

}  // namespace quellstrom::platform
