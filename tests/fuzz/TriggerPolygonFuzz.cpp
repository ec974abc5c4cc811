// Fuzzes the trigger polygon's triangulation: the input is a polygon, each
// point two floats (x, y) of four bytes each, or two small integers when the
// first byte says so, so that repeated and collinear points are common. The
// cut must end and give whole triangles of the polygon's points.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "render/scene/PartTrigger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const bool small = (input.TakeByte() & 1) != 0;
    std::vector<Vector> polygon;
    while (!input.IsEmpty() && polygon.size() < 200) {
        Vector point;
        if (small) {
            point.x = static_cast<float>(input.TakeByte() % 8);
            point.y = static_cast<float>(input.TakeByte() % 8);
        } else {
            std::uint8_t bytes[8];
            for (std::uint8_t& byte : bytes)
                byte = input.TakeByte();
            std::memcpy(&point.x, bytes, 4);
            std::memcpy(&point.y, bytes + 4, 4);
        }
        polygon.push_back(point);
    }
    std::vector<int> indices(polygon.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<int>(i);
    std::vector<Vector> triangles;
    TriangulatePolygon(polygon, indices, triangles);
    FuzzRequire(triangles.size() % 3 == 0);
    for (const Vector& corner : triangles) {
        bool found = false;
        for (const Vector& point : polygon)
            found = found || std::memcmp(&point, &corner, sizeof point) == 0;
        FuzzRequire(found);
    }
    return 0;
}
