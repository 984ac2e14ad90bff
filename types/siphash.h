// SipHash-1-3: a hash of bytes under a 128-bit key, for tables whose keys come from outside.
//
// Inline: the room index hashes every name it holds or looks up through it.
#ifndef QUELLSTROM_TYPES_SIPHASH_H_
#define QUELLSTROM_TYPES_SIPHASH_H_

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quellstrom {

struct Hashkey {
  std::uint64_t k0;
  std::uint64_t k1;
};

// SipHash-1-3 of the bytes of `data` under `key`. Words are loaded in the machine's byte
// order: the value only has to agree with itself within one run.
inline std::uint64_t siphash(const Hashkey& key, std::string_view data) {
  std::uint64_t v0 = key.k0 ^ 0x736f6d6570736575ull;
  std::uint64_t v1 = key.k1 ^ 0x646f72616e646f6dull;
  std::uint64_t v2 = key.k0 ^ 0x6c7967656e657261ull;
  std::uint64_t v3 = key.k1 ^ 0x7465646279746573ull;
  const auto round = [&] {
    v0 += v1;
    v1 = std::rotl(v1, 13) ^ v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16) ^ v2;
    v0 += v3;
    v3 = std::rotl(v3, 21) ^ v0;
    v2 += v1;
    v1 = std::rotl(v1, 17) ^ v2;
    v2 = std::rotl(v2, 32);
  };
  const auto absorb = [&](std::uint64_t m) {
    v3 ^= m;
    round();
    v0 ^= m;
  };
  std::size_t at = 0;
  for (; at + 8 <= data.size(); at += 8) {
    std::uint64_t m;
    std::memcpy(&m, data.data() + at, 8);
    absorb(m);
  }
  std::uint64_t last = static_cast<std::uint64_t>(data.size()) << 56;
  for (std::size_t i = 0; at + i < data.size(); ++i) {
    last |= static_cast<std::uint64_t>(static_cast<unsigned char>(data[at + i])) << (8 * i);
  }
  absorb(last);
  v2 ^= 0xff;
  round();
  round();
  round();
  return v0 ^ v1 ^ v2 ^ v3;
}

}  // namespace quellstrom

#endif  // QUELLSTROM_TYPES_SIPHASH_H_
