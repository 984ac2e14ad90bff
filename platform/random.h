// The random source: one splittable generator for the whole run, seeded from the clock.
#ifndef QUELLSTROM_PLATFORM_RANDOM_H_
#define QUELLSTROM_PLATFORM_RANDOM_H_

#include <cstdint>
#include <optional>

#include "engine/io.h"

namespace quellstrom::platform {

// SplitMix64: a generator that splits into two generators whose streams are independent.
class Splitmix {
 public:
  // A generator started from `seed`.
  explicit Splitmix(std::uint64_t seed);

  // The next 64 random bits.
  std::uint64_t next();
  // A new generator, independent of this one, which goes on with a stream of its own.
  Splitmix split();

 private:
  Splitmix(std::uint64_t seed, std::uint64_t gamma) : seed_(seed), gamma_(gamma) {}

  std::uint64_t seed_;
  std::uint64_t gamma_;  // odd
};                       // class Splitmix

// A whole number drawn uniformly from lo..hi, both included, without modulo bias;
// requires lo <= hi.
std::int64_t uniformin(Splitmix& generator, std::int64_t lo, std::int64_t hi);

// The process-wide source. Its generator is made at the first draw and seeded from the
// time of day and the processor time; every draw splits it and uses the half split off.
class Clockrandom : public engine::Random {
 public:
  // A whole number drawn uniformly from lo..hi, both included; requires lo <= hi.
  std::int64_t uniform(std::int64_t lo, std::int64_t hi) override;

 private:
  std::optional<Splitmix> generator_;
};  // class Clockrandom

// The one Clockrandom of the run.
engine::Random& processrandom();

}  // namespace quellstrom::platform

#endif  // QUELLSTROM_PLATFORM_RANDOM_H_
