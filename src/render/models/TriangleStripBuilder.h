// Turns a mesh's triangle list into triangle strips ordered for a small
// vertex cache, plus one list of left-over triangles. The mesh build calls it
// when the strip switch is on. Strips are grown from sampled start faces in
// six directions each, the experiment with the best faces-per-strip score
// kept; long strips are cut into pieces, and pieces too short to pay are
// drawn as plain triangles.
#pragma once

#include <cstdint>
#include <vector>

// Fills out with one index run per strip, in drawing order, and a last
// record of the left-over triangles, three indices each. Fewer than three
// indices give only the empty last record. False, with no records, when an
// index does not fit 16 bits.
bool TriangleStripBuilder(const std::vector<std::uint32_t>& indices, std::vector<std::vector<std::uint32_t>>& out);
