/*
 * Strips triangle lists and checks the records that come back: every record but the last is a
 * strip, and the last is a plain list of the triangles left over. Most tests turn the records back
 * into a set of triangles and compare that, so they don't depend on how the strips run. Others pin
 * the exact order of strips, because output must stay the same from one call to the next. Reports
 * of duplicates go to standard output, which the tests capture to read or to keep quiet.
 */
#include "render/models/TriangleStripBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::uint32_t>>;
using Triangle = std::array<std::uint32_t, 3>;

// Every triangle the records draw, corners sorted, with how often; strips
// drop their degenerate joins.
std::map<Triangle, int> DrawnTriangles(const Records& records)
{
    // Sorting the corners makes rotations and mirrored windings one key, so the count shows how
    // often a triangle is drawn whichever way it faces.
    std::map<Triangle, int> drawn;
    const auto add = [&drawn](Triangle t) {
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2])
            return;
        std::sort(t.begin(), t.end());
        ++drawn[t];
    };
    // Each vertex from the third on closes a triangle with the two before it. The loop stops short
    // of the last record, which is read in threes below; records must not be empty, as back()
    // needs one.
    for (std::size_t r = 0; r + 1 < records.size(); ++r)
        for (std::size_t k = 2; k < records[r].size(); ++k)
            add({records[r][k - 2], records[r][k - 1], records[r][k]});
    for (std::size_t k = 0; k + 2 < records.back().size(); k += 3)
        add({records.back()[k], records.back()[k + 1], records.back()[k + 2]});
    return drawn;
}

// Two triangles a quad along a row, or over a grid of rows.
std::vector<std::uint32_t> Grid(std::uint32_t columns, std::uint32_t rows)
{
    std::vector<std::uint32_t> indices;
    const std::uint32_t across = columns + 1;
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < columns; ++c) {
            // Corners are numbered row by row, so the one below a is a + across. A single quad
            // gives 0, 1, 2 and 2, 1, 3.
            const std::uint32_t a = r * across + c;
            indices.insert(indices.end(), {a, a + 1, a + across, a + across, a + 1, a + across + 1});
        }
    return indices;
}

TEST(TriangleStripBuilderTest, SmallInputsGiveOnlyTheLeftOverRecord)
{
    struct Case {
        std::vector<std::uint32_t> indices;
        std::size_t leftOver;
    };
    // Fewer than three indices make no triangle, and a lone triangle isn't worth a strip: it stays
    // in the list.
    for (const Case& c : {Case{{}, 0}, Case{{0, 1}, 0}, Case{{0, 1, 2}, 3}}) {
        Records records;
        ASSERT_TRUE(TriangleStripBuilder(c.indices, records));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].size(), c.leftOver);
    }
}

TEST(TriangleStripBuilderTest, RepeatsInTheSameOrderAreDroppedAndRotationsKept)
{
    Records records;
    testing::internal::CaptureStdout();
    // An exact repeat is dropped without a report.
    ASSERT_TRUE(TriangleStripBuilder({0, 1, 2, 0, 1, 2}, records));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(DrawnTriangles(records).begin()->second, 1);

    testing::internal::CaptureStdout();
    // Two more rotations of one triangle: the third face on each edge.
    ASSERT_TRUE(TriangleStripBuilder({0, 1, 2, 1, 2, 0, 2, 0, 1}, records));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("TriangleStripBuilder: duplicate triangles: 1 "), std::string::npos) << printed;
    std::size_t faces = 0;
    for (const auto& [triangle, count] : DrawnTriangles(records))
        faces += static_cast<std::size_t>(count);
    EXPECT_EQ(faces, 3u);
}

TEST(TriangleStripBuilderTest, DuplicatesAreReportedOnceWithTheirCount)
{
    // Each triangle of a row of quads again, turned: a third face on the
    // quad's diagonal.
    std::vector<std::uint32_t> indices = Grid(500, 1);
    // The size is taken before the loop, which appends to the same vector and would otherwise
    // never reach its end.
    const std::size_t given = indices.size();
    for (std::size_t k = 0; k < given; k += 3)
        indices.insert(indices.end(), {indices[k + 1], indices[k + 2], indices[k]});
    Records records;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(TriangleStripBuilder(indices, records));
    const std::string printed = testing::internal::GetCapturedStdout();
    // 500 quads are 1000 triangles, each given twice, but the report is a single line with the
    // total.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_EQ(printed.rfind("TriangleStripBuilder: duplicate triangles: 1000 ", 0), 0u) << printed;
}

TEST(TriangleStripBuilderTest, LongStripsComeOutInPiecesOfAThousandFaces)
{
    Records records;
    // 1250 quads are 2500 triangles: pieces of 1000, 1000 and 500 faces, and the empty list makes
    // the fourth record.
    ASSERT_TRUE(TriangleStripBuilder(Grid(1250, 1), records));
    ASSERT_EQ(records.size(), 4u);
    std::vector<std::size_t> faces;
    // The empty record added here stands for the list, so that the piece is read as a strip.
    for (std::size_t r = 0; r + 1 < records.size(); ++r)
        faces.push_back(DrawnTriangles({records[r], {}}).size());
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(faces, (std::vector<std::size_t>{500, 1000, 1000}));
    EXPECT_TRUE(records.back().empty());
}

TEST(TriangleStripBuilderTest, EveryTriangleOfAMeshIsDrawnOnce)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> indices;
    };
    std::vector<std::uint32_t> withDegenerate = Grid(3, 3);
    // A face whose corners are all on one edge ends the strip that reaches it.
    withDegenerate.insert(withDegenerate.end(), {1, 0, 0});
    for (const Case& c : {Case{"grid", Grid(12, 9)}, Case{"degenerate", withDegenerate}}) {
        Records records;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(TriangleStripBuilder(c.indices, records)) << c.name;
        testing::internal::GetCapturedStdout();
        const std::map<Triangle, int> drawn = DrawnTriangles(records);
        // Comparing whole maps catches a missing triangle, an extra one and one drawn twice, since
        // each expected count is 1.
        std::map<Triangle, int> expected;
        for (std::size_t k = 0; k + 2 < c.indices.size(); k += 3) {
            Triangle t{c.indices[k], c.indices[k + 1], c.indices[k + 2]};
            if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2])
                continue;
            std::sort(t.begin(), t.end());
            expected[t] = 1;
        }
        EXPECT_EQ(drawn, expected) << c.name;
    }
}

TEST(TriangleStripBuilderTest, AGridOfTwentyThousandTrianglesIsStrippedColumnByColumn)
{
    // 100 x 100 quads: a strip down each column, from the last column on,
    // as the builder has always made them.
    const std::vector<std::uint32_t> indices = Grid(100, 100);
    Records records;
    ASSERT_TRUE(TriangleStripBuilder(indices, records));
    ASSERT_EQ(records.size(), 101u);
    EXPECT_TRUE(records.back().empty());
    for (std::size_t column = 0; column < 100; ++column) {
        const std::vector<std::uint32_t>& strip = records[column];
        // A column of 100 quads has 101 pairs of corners, thus 202 vertices and 200 triangles. The
        // first strip is column 99 and starts 99, 100, 200, 201.
        ASSERT_EQ(strip.size(), 202u) << column;
        const auto top = static_cast<std::uint32_t>(99 - column);
        EXPECT_EQ(std::vector<std::uint32_t>(strip.begin(), strip.begin() + 4),
                  (std::vector<std::uint32_t>{top, top + 1, top + 101, top + 102}))
            << column;
    }
    EXPECT_EQ(DrawnTriangles(records).size(), 20000u);
}

TEST(TriangleStripBuilderTest, AQuadSharingACornerIsDrawnRightAfterTheStripWithIt)
{
    using Quad = std::array<std::uint32_t, 4>;
    // Each expected record set ends with an empty list. In the third case the sharing quad comes
    // first and pulls a forward, past b and d, so the rule works from either side.
    struct Case {
        std::vector<Quad> quads;
        Records expected;
    };
    const Quad a{0, 1, 2, 3};
    const Quad b{10, 11, 12, 13};
    const Quad sharing{3, 20, 21, 22};
    const Quad c{30, 31, 32, 33};
    const Quad d{40, 41, 42, 43};
    // Separate quads are strips of their own, drawn in order, but for the
    // one that shares corner 3 with quad a, drawn next to it.
    for (const Case& test : {
             Case{{a, b, sharing}, {{0, 1, 2, 3}, {3, 20, 21, 22}, {10, 11, 12, 13}, {}}},
             Case{{b, a, c, sharing}, {{10, 11, 12, 13}, {0, 1, 2, 3}, {3, 20, 21, 22}, {30, 31, 32, 33}, {}}},
             Case{{sharing, b, d, a}, {{3, 20, 21, 22}, {0, 1, 2, 3}, {10, 11, 12, 13}, {40, 41, 42, 43}, {}}},
         }) {
        std::vector<std::uint32_t> indices;
        for (const Quad& q : test.quads)
            indices.insert(indices.end(), {q[0], q[1], q[2], q[2], q[1], q[3]});
        Records records;
        ASSERT_TRUE(TriangleStripBuilder(indices, records));
        EXPECT_EQ(records, test.expected);
    }
}

TEST(TriangleStripBuilderTest, MeshesStrippedOneAfterAnotherGetTheStripsTheyGetFirst)
{
    std::vector<std::uint32_t> chain;
    // Neighbours share one corner and no edge: 0, 1, 2 is followed by 2, 3, 4.
    for (std::uint32_t t = 0; t < 300; ++t)
        chain.insert(chain.end(), {2 * t, 2 * t + 1, 2 * t + 2});
    std::vector<std::uint32_t> withRepeats = Grid(20, 3);
    withRepeats.insert(withRepeats.end(), withRepeats.begin(), withRepeats.begin() + 30);
    // More triangles than the builder keeps its tables for.
    std::vector<std::uint32_t> large;
    std::uint32_t seed = 1;
    for (int k = 0; k < 3 * 70000; ++k) {
        // The fixed seed and wrapping unsigned arithmetic give the same mesh on every run. The
        // shift keeps indices within 0 to 65535, the range the builder accepts.
        seed = seed * 1103515245u + 12345u;
        large.push_back(seed >> 16);
    }
    const std::vector<std::uint32_t> turned = {0, 1, 2, 1, 2, 0, 2, 0, 1};
    const std::vector<std::vector<std::uint32_t>> meshes = {Grid(12, 9), chain, turned, withRepeats, large};
    const auto strip = [](const std::vector<std::uint32_t>& mesh, Records& records) {
        testing::internal::CaptureStdout();
        EXPECT_TRUE(TriangleStripBuilder(mesh, records));
        return testing::internal::GetCapturedStdout();
    };
    std::vector<Records> first(meshes.size());
    std::vector<std::string> reports;
    for (std::size_t k = 0; k < meshes.size(); ++k)
        reports.push_back(strip(meshes[k], first[k]));
    // At least one report must have text, or comparing reports below would prove little.
    EXPECT_NE(reports[2], "");
    // Going backwards gives most meshes another predecessor than the first time, so anything left
    // over from an earlier call would show. The test before the decrement ends the loop at 0
    // without wrapping.
    for (std::size_t again = meshes.size(); again-- > 0;) {
        Records records;
        EXPECT_EQ(strip(meshes[again], records), reports[again]) << again;
        EXPECT_EQ(records, first[again]) << again;
    }
}

TEST(TriangleStripBuilderTest, IndicesPastSixteenBitsAreRefused)
{
    // The record put in beforehand shows that a refusal also clears the output. 65536 is the first
    // index that needs a seventeenth bit.
    Records records{{1}};
    EXPECT_FALSE(TriangleStripBuilder({0, 1, 65536}, records));
    EXPECT_TRUE(records.empty());
}

} // namespace
