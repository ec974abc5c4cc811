// The walkmesh of a placeable, named after its model: the blocking faces of
// the object and the two points where creatures stand to use it. Its text
// form holds one trimesh block and the use-point dummy blocks.
#pragma once

#include "server/world/CQVCollisionMesh.h"
#include "server/world/CResDZN.h"

class CQVPlaceableSurfaceMesh : public CQVCollisionMesh {
public:
    CQVPlaceableSurfaceMesh() : CQVCollisionMesh(kModelType, CResDZN::kPlaceableType) {}

    std::int32_t ParseAsciiWalkmesh(const char* text, std::int32_t size) override
    {
        return ParseObjectWalkmeshText(text, size);
    }

protected:
    bool IsWalkmeshBlock(const char* /*name*/) const override { return true; }
    // Names that, from their fifth character on, begin "pwk_use" or
    // "pwk_dp_use_" (in any case), then "01" or "02".
    int UsePointOfBlock(const char* name) const override;
};
