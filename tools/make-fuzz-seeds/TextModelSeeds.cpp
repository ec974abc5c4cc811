// Seeds of the text model fuzz targets. The reader's: a flag byte (1: strips
// on), a ".lmt" text after its 16-bit length, and a model text with every
// node kind, an animation, a light-mapped mesh and a box tree. The
// stripifier's: a flag byte (1: indices below 24) and a triangle list.
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "datatools/ByteWriter.h"

namespace {

std::string ReaderInput(std::uint8_t flags, const std::string& lightMap, const std::string& model)
{
    DataTools::ByteWriter input;
    input.PutU8(flags);
    input.PutU16(static_cast<std::uint16_t>(lightMap.size()));
    input.PutBytes(lightMap);
    input.PutBytes(model);
    return input.Take();
}

const char* const kEveryKind =
    "model fz_kinds\nradius 2\nbmin -1 -1 -1\nbmax 1 1 1\n"
    "node dummy fz_kinds\nparent NULL\nendnode\n"
    "node trimesh fz_box\nparent fz_kinds\nbitmap fz_tex\ntexture1 fz_lm\nlightmapped 1\n"
    "verts 4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\ntverts 4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\ntverts1 4\n0 0 0\n1 0 0\n1 1 0\n"
    "0 1 0\nfaces 2\n0 1 2 1 0 1 2 1\n0 2 3 1 0 2 3 1\nendnode\n"
    "node danglymesh fz_cloth\nparent fz_box\nverts 3\n0 0 0\n1 0 0\n0 1 0\nconstraints 3\n0\n1\n2\n"
    "faces 1\n0 1 2 1 0 0 0 0\nendnode\n"
    "node aabb fz_walk\nparent fz_kinds\nverts 3\n0 0 0\n1 0 0\n0 1 0\nfaces 1\n0 1 2 1 0 0 0 0\n"
    "aabb 0 0 0 1 1 0 -1\n0 0 0 1 1 0 0\n0 0 0 1 1 0 0\nendnode\n"
    "node skin fz_skin\nparent fz_kinds\nverts 3\n0 0 0\n1 0 0\n0 1 0\nweights 3\nfz_kinds 1\nfz_kinds 0.5 fz_box 0.5\n"
    "fz_box 1\nfaces 1\n0 1 2 1 0 0 0 0\nendnode\n"
    "node glowblade fz_blade\nparent fz_kinds\nverts 3\n0 0 0\n1 0 0\n0 1 0\ncolors 3\n0 0 0\n0.004 0 0.004\n"
    "0.008 0 0.008\nfaces 1\n0 1 2 1 0 0 0 0\nendnode\n"
    "node light fz_lamp\nparent fz_kinds\ncolor 1 1 1\nradius 5\ntexturenames 1\nfz_flare\nflaresizes 1\n1\n"
    "endnode\n"
    "node emitter fz_sparks\nparent fz_kinds\nrandom 3\nbirthrate 10\nupdate Fountain\nendnode\n"
    "node reference fz_hook\nparent fz_kinds\nrefModel fz_other\nendnode\n"
    "anim fz_wave\nlength 1\nevent 0.5 fz_hit\nnode dummy fz_kinds\nparent NULL\nendnode\n"
    "node trimesh fz_box\nparent fz_kinds\norientation 0 0 1 1\nendnode\nendanim\n"
    "endmodel\n";

std::vector<std::string> TextModelSeeds()
{
    return {
        ReaderInput(0, "texture1 fz_page\ntverts1offset 16\n2\n1\n0\n4\n2\n1\n0\n4\n2\n1\n0\n4\n2\n1\n0\n4\n",
                    kEveryKind),
        ReaderInput(1, "", kEveryKind),
        ReaderInput(0, "", "model fz_bad\nnode dummy fz_bad\nparent NULL\nendnode\nnode trimesh m\nparent fz_bad\n"
                           "verts 2\n0 0 0\n1 0 0\nfaces 1\n0 1 5 1 0 0 0 0\nendnode\nendmodel\n"),
    };
}

std::vector<std::string> TriangleStripsSeeds()
{
    std::string grid(1, '\1');
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            const char a = static_cast<char>(r * 5 + c);
            grid += std::string{a, static_cast<char>(a + 1), static_cast<char>(a + 5), static_cast<char>(a + 5),
                                static_cast<char>(a + 1), static_cast<char>(a + 6)};
        }
    // 500 triangles that share no edge, each a corner with the next, in
    // 16-bit indices: every face is left over.
    std::string separate(1, '\0');
    const auto index = [&separate](int value) {
        separate += static_cast<char>(value & 0xFF);
        separate += static_cast<char>(value >> 8);
    };
    for (int t = 0; t < 500; ++t) {
        index(2 * t);
        index(2 * t + 1);
        index(2 * t + 2);
    }
    return {grid, std::string("\1\0\1\2\0\1\2\1\2\0\2\0\1", 13), std::string("\0\1\0\2\0\3\0", 7),
            separate};
}

} // namespace

ZEL_FUZZ_SEEDS("text_model", TextModelSeeds);
ZEL_FUZZ_SEEDS("triangle_strips", TriangleStripsSeeds);
