// Damage types are one-bit flags; the tables kept per damage type (the
// attack record's damage list, the bonus totals' per-type sums) are indexed
// by the bit's position, its bucket.
#pragma once

#include <cstdint>

// Damage types the per-type tables hold: buckets 0-14.
inline constexpr std::int32_t kDamageBucketCount = 15;

// The bucket of a damage type flag: log2 of the flag rounded to the nearest
// whole number. -1 for a flag of 0 or below and for one whose bucket would
// lie past the tables (above bit 14), so that no bad flag from a file or a
// script indexes them.
std::int32_t Log_Base2(std::int32_t flag);
