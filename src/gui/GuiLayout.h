// Reading GUI layout resources: generic field files of file type "GUI "
// (resource type 2047), one per panel. A field that is absent or stored
// with another field type reads as the default the caller gives, so every
// reader states the format's default beside the label. Panels, controls,
// borders, texts and images read their structs through these.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "gui/CQVGuiExtent.h"
#include "resources/CResGFF.h"
#include "resources/CResName.h"

inline constexpr std::uint16_t kGuiLayoutResourceType = 2047;
inline constexpr const char* kGuiLayoutFileType = "GUI ";

std::uint8_t ReadLayoutUInt8(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label,
                             std::uint8_t fallback);
std::uint32_t ReadLayoutUInt32(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label,
                               std::uint32_t fallback);
std::int32_t ReadLayoutInt32(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label,
                             std::int32_t fallback);
// A float that is not finite reads as the fallback.
float ReadLayoutFloat(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label, float fallback);
// Three floats (a colour); one that is not finite reads as the fallback.
Vector ReadLayoutVector(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label,
                        const Vector& fallback);
CExoText ReadLayoutText(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label,
                        const CExoText& fallback);
CResName ReadLayoutResName(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label,
                           const CResName& fallback);
// True, with the sub-struct, when the label names a struct field.
bool ReadLayoutStruct(const CResGFF& layout, const CResGFFStruct& gffStruct, const char* label,
                      CResGFFStruct& result);
// Reads the EXTENT sub-struct (LEFT, TOP, WIDTH, HEIGHT, each 0 when
// absent) into the extent; false, with the extent unchanged, without one.
bool ReadLayoutExtent(const CResGFF& layout, const CResGFFStruct& gffStruct, CQVGuiExtent& extent);
