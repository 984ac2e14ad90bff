// The precedence levels of the save text, one set for the writer and the reader.
#ifndef QUELLSTROM_CODEC_PRECEDENCE_H_
#define QUELLSTROM_CODEC_PRECEDENCE_H_

namespace quellstrom::codec {

// A constructor applied to its argument ("Itemloc (Room {...})") binds at this level: it
// is read bare up to it.
inline constexpr int kAppPrec = 10;
// The argument of a constructor, one level above. The writer puts records and applied
// constructors in parentheses from here on; the reader takes a record bare up to here,
// since record syntax binds tighter than application.
inline constexpr int kArgPrec = kAppPrec + 1;
// A negative number is written in parentheses above this level.
inline constexpr int kNegatePrec = 6;

}  // namespace quellstrom::codec

#endif  // QUELLSTROM_CODEC_PRECEDENCE_H_
