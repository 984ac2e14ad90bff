// The one access to the operating system below the platform: the entropy behind the hash key.
//
// It stays here rather than behind the platform's interfaces because every room list needs
// the key, also those that the codec builds in its own tests and its fuzz target, where no
// platform exists; std::random_device is the standard library's portable face of the
// source, and nothing else in this layer reaches outside the process.
#include "types/runkey.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <random>

namespace quellstrom {
namespace {

Hashkey drawkey() {
  try {
    std::random_device device;
    const auto draw = [&] { return std::uint64_t{device()} << 32 | device(); };
    return {draw(), draw()};
  } catch (const std::exception&) {
    // No entropy source: the clock and where this run's code was loaded still vary per run.
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return {now, reinterpret_cast<std::uintptr_t>(&drawkey)};
  }
}

}  // namespace

const Hashkey& runkey() {
  static const Hashkey key = drawkey();
  return key;
}

}  // namespace quellstrom
