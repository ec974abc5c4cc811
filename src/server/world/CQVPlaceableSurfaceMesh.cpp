/*
 * Recognises the use-point blocks of a placeable's text walkmesh by a marker inside the node name
 * and the number behind it.
 */
#include "server/world/CQVPlaceableSurfaceMesh.h"

#include "server/world/WalkmeshText.h"

namespace {

constexpr std::size_t kMarkerStart = 4;

int UsePointNumber(const char* suffix)
{
    if (WalkmeshText::StartsWith(suffix, "01")) {
        return 1;
    }
    return WalkmeshText::StartsWith(suffix, "02") ? 2 : 0;
}

} // namespace

int CQVPlaceableSurfaceMesh::UsePointOfBlock(const char* name) const
{
    const char* const marker = WalkmeshText::NameFrom(name, kMarkerStart);
    for (const char* prefix : {"pwk_use", "pwk_dp_use_"}) {
        if (WalkmeshText::StartsWithNoCase(marker, prefix)) {
            // The first matching prefix decides: "abcdpwk_use02" gives 2, and any other ending
            // gives 0.
            return UsePointNumber(marker + std::strlen(prefix));
        }
    }
    return 0;
}
