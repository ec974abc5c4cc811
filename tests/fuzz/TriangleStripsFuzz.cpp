// Fuzzes the stripifier: the input is a triangle list of 16-bit indices
// (little-endian pairs of bytes, a small alphabet when the first byte says
// so, to make shared edges, duplicates and degenerate faces common), up to
// 40,000 triangles. The
// builder must end, draw only indices of the input and keep whole triangles
// in its left-over list; on a mesh without degenerate or repeated faces,
// every triangle must be drawn.
#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "FuzzInput.h"
#include "render/models/TriangleStripBuilder.h"

namespace {

// Enough for the meshes whose triangles share no edge, which the builder
// once took quadratic time over.
constexpr std::size_t kMaxIndices = 3 * 40000;

using Triangle = std::array<std::uint32_t, 3>;

void Add(std::set<Triangle>& triangles, Triangle t)
{
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2])
        return;
    std::sort(t.begin(), t.end());
    triangles.insert(t);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const bool small = (input.TakeByte() & 1) != 0;
    std::vector<std::uint32_t> indices;
    while (!input.IsEmpty() && indices.size() < kMaxIndices) {
        const std::uint32_t low = input.TakeByte();
        indices.push_back(small ? low % 24 : low | std::uint32_t{input.TakeByte()} << 8);
    }
    std::vector<std::vector<std::uint32_t>> records;
    FuzzRequire(TriangleStripBuilder(indices, records) && !records.empty());
    std::set<Triangle> expected;
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3)
        Add(expected, {indices[k], indices[k + 1], indices[k + 2]});
    std::set<Triangle> drawn;
    for (std::size_t r = 0; r + 1 < records.size(); ++r)
        for (std::size_t k = 2; k < records[r].size(); ++k)
            Add(drawn, {records[r][k - 2], records[r][k - 1], records[r][k]});
    FuzzRequire(records.back().size() % 3 == 0);
    for (std::size_t k = 0; k + 2 < records.back().size(); k += 3)
        Add(drawn, {records.back()[k], records.back()[k + 1], records.back()[k + 2]});
    const std::set<std::uint32_t> given(indices.begin(), indices.end());
    for (const std::vector<std::uint32_t>& record : records)
        for (const std::uint32_t index : record)
            FuzzRequire(given.count(index) != 0);
    // Faces that repeat or collapse may derail a strip (the builder says so);
    // a clean mesh loses none.
    if (expected.size() * 3 == indices.size() / 3 * 3)
        FuzzRequire(std::includes(drawn.begin(), drawn.end(), expected.begin(), expected.end()));
    return 0;
}
