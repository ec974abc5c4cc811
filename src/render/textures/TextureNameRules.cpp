/*
 * Sorts texture names into kinds by searching them for fixed fragments, with a null name matching
 * none.
 */
#include "render/textures/TextureNameRules.h"

#include <cstring>
#include <iterator>

namespace {

constexpr const char* kUnmippedFragments[] = {"ios_main_", "ios_mm_", "ios_tut_", "ipho_"};
constexpr const char* kClampedFragments[] = {"boxline", "lbl_cg_mcg"};
constexpr const char* kLightmapFragments[] = {"_lm", "_a00"};

template <std::size_t Count>
bool ContainsAny(const char* text, const char* const (&fragments)[Count])
{
    if (!text)
        return false;
    for (const char* fragment : fragments) {
        // A fragment counts wherever it stands, so "room_lm3" is a lightmap as much as "room_lm".
        if (std::strstr(text, fragment))
            return true;
    }
    return false;
}

} // namespace

bool HasUnmippedTextureName(const char* name)
{
    return ContainsAny(name, kUnmippedFragments);
}

bool HasClampedTextureName(const char* name)
{
    // Includes the unmipped names, so a new fragment in that list also clamps its textures.
    return HasUnmippedTextureName(name) || ContainsAny(name, kClampedFragments);
}

bool IsLightmapFileName(const char* fileName)
{
    return ContainsAny(fileName, kLightmapFragments);
}
