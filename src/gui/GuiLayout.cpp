/*
 * Reads typed fields out of a layout's structs and hands back the caller's fallback where a field
 * gives no usable value. The readers that take a fallback drop the found flag, so a caller cannot
 * tell an absent field from one that stores the default. Floats and vectors get a second check,
 * because a stored value can have the right type and still be NaN or infinite. ReadLayoutExtent
 * builds on the struct and integer readers and reports a missing struct by its return value.
 */
#include "gui/GuiLayout.h"

#include <cmath>

std::uint8_t ReadLayoutUInt8(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label,
                             std::uint8_t fallback)
{
    bool found = false;
    return layout.ReadUInt8(gffStruct, label, found, fallback);
}

std::uint32_t ReadLayoutUInt32(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label,
                               std::uint32_t fallback)
{
    bool found = false;
    return layout.ReadUInt32(gffStruct, label, found, fallback);
}

std::int32_t ReadLayoutInt32(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label,
                             std::int32_t fallback)
{
    bool found = false;
    return layout.ReadInt32(gffStruct, label, found, fallback);
}

float ReadLayoutFloat(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label, float fallback)
{
    bool found = false;
    const float value = layout.ReadFloat(gffStruct, label, found, fallback);
    // The fallback itself is not checked, so the caller must pass a finite one.
    return std::isfinite(value) ? value : fallback;
}

Vector ReadLayoutVector(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label,
                        const Vector& fallback)
{
    bool found = false;
    const Vector value = layout.ReadVector(gffStruct, label, found, fallback);
    // The vector is taken or replaced as a whole; good components are not mixed with those of the
    // fallback.
    return value.IsFinite() ? value : fallback;
}

CExoText ReadLayoutText(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label,
                        const CExoText& fallback)
{
    bool found = false;
    return layout.ReadText(gffStruct, label, found, fallback);
}

CResName ReadLayoutResName(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label,
                           const CResName& fallback)
{
    bool found = false;
    return layout.ReadResName(gffStruct, label, found, fallback);
}

bool ReadLayoutStruct(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label,
                      CResGFFStruct& result)
{
    return layout.ReadStruct(result, gffStruct, label);
}

bool ReadLayoutExtent(const CResGFF& layout, const CResGFFStruct& gffStruct, CQVGuiExtent& extent)
{
    CResGFFStruct extentStruct;
    if (!ReadLayoutStruct(layout, gffStruct, "EXTENT", extentStruct))
        return false;
    // From here all four fields are overwritten: an EXTENT that holds just a WIDTH of 200 gives 0,
    // 0, 200, 0 and keeps nothing of the old extent.
    extent.left = ReadLayoutInt32(layout, extentStruct, "LEFT", 0);
    extent.top = ReadLayoutInt32(layout, extentStruct, "TOP", 0);
    extent.width = ReadLayoutInt32(layout, extentStruct, "WIDTH", 0);
    extent.height = ReadLayoutInt32(layout, extentStruct, "HEIGHT", 0);
    return true;
}
