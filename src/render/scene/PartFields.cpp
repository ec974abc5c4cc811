/*
 * Turns controller codes of both model forms into PartField values through constant tables. The
 * fields every part has are settled first, then the node's type word selects a kind's table, so
 * one code can give different fields on different kinds; an unmatched code gives None. For
 * emitters the position of a code in its array is the property index, so the order of those arrays
 * carries meaning. A probe that tries one node kind per table and a translation of two rest value
 * offsets complete it.
 */
#include "render/scene/PartFields.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "render/models/Model.h"
#include "render/scene/Part.h"

namespace {

struct CodeField {
    std::uint32_t code;
    PartField field;
};

enum class FieldTable { Part, Mesh, Light, Emitter };

// Codes of 76 and above belong to the part's kind; below it, and on kinds
// without a table of their own, they name the fields every part has.
constexpr std::uint32_t kFirstKindCode = 76;
// Drops the top eight bits, so 0x80000008 and 8 both name Position. Only the binary lookup applies
// it; text codes are compared whole.
constexpr std::uint32_t kCodeMask = 0x00FFFFFF;

constexpr CodeField kBinaryPart[] = {{8, PartField::Position}, {20, PartField::Orientation}, {36, PartField::Scale}};
constexpr CodeField kBinaryMesh[] = {{76, PartField::ColorA},
                                     {88, PartField::ColorB},
                                     {100, PartField::SelfIllumColor},
                                     {132, PartField::Alpha}};
constexpr CodeField kBinaryLight[] = {{76, PartField::LightColor},
                                      {88, PartField::Radius},
                                      {96, PartField::ShadowRadius},
                                      {100, PartField::VerticalDisplacement},
                                      {140, PartField::Multiplier}};

constexpr CodeField kTextPart[] = {{16, PartField::Position}, {28, PartField::Orientation}, {44, PartField::Scale}};
constexpr CodeField kTextMesh[] = {{124, PartField::SelfIllumColor}, {168, PartField::Alpha}};
constexpr CodeField kTextLight[] = {{100, PartField::LightColor},
                                    {112, PartField::Radius},
                                    {120, PartField::ShadowRadius},
                                    {124, PartField::VerticalDisplacement},
                                    {164, PartField::Multiplier}};

// The binary form's emitter codes, in the emitter's field order: 76 to 284
// in steps of 4, then the larger fields' codes.
constexpr std::array<std::uint32_t, kEmitterFieldCount> kBinaryEmitterCodes = [] {
    // The run gives 53 codes and the tail 24, which fills the 77 entries exactly. Code 84 lands at
    // index (84 - 76) / 4 = 2, the place of kBirthrate in EmitterProperty.
    std::array<std::uint32_t, kEmitterFieldCount> codes{};
    constexpr std::uint32_t kTail[] = {296, 308, 320, 332, 344, 356, 368, 380, 392, 404, 420, 436,
                                       452, 456, 468, 480, 484, 488, 492, 496, 500, 502, 503, 504};
    int index = 0;
    for (std::uint32_t code = 76; code <= 284; code += 4)
        codes[static_cast<std::size_t>(index++)] = code;
    for (const std::uint32_t code : kTail)
        codes[static_cast<std::size_t>(index++)] = code;
    return codes;
}();
// One tail entry too few would leave the last element 0 and stop the build here; one too many
// already fails as an out-of-range write in a constant expression. Two swapped codes would pass
// both checks and drive each other's properties.
static_assert(kBinaryEmitterCodes.back() == 504);

FieldTable TableOfKind(std::uint16_t nodeType)
{
    // The whole type word is compared, not its bits, so a value outside these cases has only the
    // common part fields.
    switch (nodeType) {
    case kNodeLight:
        return FieldTable::Light;
    case kNodeEmitter:
        return FieldTable::Emitter;
    case kNodeTriMesh:
    case kNodeSkin:
    case kNodeAnimMesh:
    case kNodeDangly:
    case kNodeAabb:
    case kNodeGlowblade:
        return FieldTable::Mesh;
    default:
        return FieldTable::Part;
    }
}

template <std::size_t N>
PartField Look(const CodeField (&table)[N], std::uint32_t code)
{
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [code](const CodeField& entry) { return entry.code == code; });
    return found != std::end(table) ? found->field : PartField::None;
}

// The text form's emitter codes of the animatable properties, in order.
constexpr std::array<std::uint32_t, kEmitterAnimatedCount> kTextEmitterCodes = [] {
    // 31 codes from the run and 17 from the tail make 48. Code 112 gets index 2, the same property
    // that 84 names in the binary form.
    std::array<std::uint32_t, kEmitterAnimatedCount> codes{};
    constexpr std::uint32_t kTail[] = {240, 244, 248, 252, 256, 260, 264, 276, 280,
                                       284, 288, 292, 296, 308, 404, 416, 562};
    int index = 0;
    for (std::uint32_t code = 104; code <= 224; code += 4)
        codes[static_cast<std::size_t>(index++)] = code;
    for (const std::uint32_t code : kTail)
        codes[static_cast<std::size_t>(index++)] = code;
    return codes;
}();
static_assert(kTextEmitterCodes.back() == 562);

// Only the animatable properties take values; codes of the derived state
// drive nothing.
template <std::size_t N>
PartField EmitterFieldOfCode(const std::array<std::uint32_t, N>& codes, std::uint32_t code)
{
    const auto found = std::find(codes.begin(), codes.end(), code);
    const int index = static_cast<int>(found - codes.begin());
    // The index limit cuts the binary array after its animatable entries: 264 has index 47 and is
    // accepted, 268 has index 48 and gives None although the array holds it.
    return found != codes.end() && index < kEmitterAnimatedCount ? EmitterField(index) : PartField::None;
}

PartField BinaryEmitterField(std::uint32_t code)
{
    return EmitterFieldOfCode(kBinaryEmitterCodes, code);
}

} // namespace

int EmitterFieldIndex(PartField field)
{
    const int index = static_cast<int>(field) - static_cast<int>(PartField::EmitterFirst);
    // Accepts the full range of 77 indices, field values 64 to 140. Multiplier is 12, so it gives
    // -52 and comes back as -1.
    return index >= 0 && index < kEmitterFieldCount ? index : -1;
}

PartField TranslateControllerTarget(std::uint32_t code, std::uint16_t nodeType)
{
    code &= kCodeMask;
    if (code < kFirstKindCode)
        return Look(kBinaryPart, code);
    switch (TableOfKind(nodeType)) {
    case FieldTable::Mesh:
        return Look(kBinaryMesh, code);
    case FieldTable::Light:
        return Look(kBinaryLight, code);
    case FieldTable::Emitter:
        return BinaryEmitterField(code);
    case FieldTable::Part:
        break;
    }
    // The common codes are all below 76, so on a plain part this lookup ends in None.
    return Look(kBinaryPart, code);
}

PartField TextControllerTarget(std::uint32_t code, std::uint16_t nodeType)
{
    // The common codes 16, 28 and 44 occur in no kind's text table, so looking here first hides
    // nothing from the kinds.
    const PartField common = Look(kTextPart, code);
    if (common != PartField::None)
        return common;
    switch (TableOfKind(nodeType)) {
    case FieldTable::Mesh:
        return Look(kTextMesh, code);
    case FieldTable::Light:
        return Look(kTextLight, code);
    case FieldTable::Emitter:
        return EmitterFieldOfCode(kTextEmitterCodes, code);
    case FieldTable::Part:
        break;
    }
    return PartField::None;
}

bool IsAnimatableControllerCode(std::uint32_t code)
{
    // One type word for each table is enough, since the other mesh types share the table of
    // kNodeTriMesh. Code 100 passes through the mesh, light and emitter tables alike; 268 matches
    // none and gives false.
    constexpr std::uint16_t kKinds[] = {kNodeHeader, kNodeLight, kNodeEmitter, kNodeTriMesh};
    return std::any_of(std::begin(kKinds), std::end(kKinds), [code](std::uint16_t kind) {
        return TranslateControllerTarget(code, kind) != PartField::None;
    });
}

// Negative offsets pass through unchanged, and any other offset without a counterpart becomes -1,
// so a caller needs to test only for a negative result.
std::int16_t Part::GetDefaultOffset64(std::int16_t offset)
{
    // The rest values' positions in the 32-bit node layout of the binary
    // form, and where the same fields lie in the node records.
    constexpr std::int16_t kImagePosition = 16;
    constexpr std::int16_t kImageOrientation = 28;
    if (offset < 0)
        return offset;
    if (offset == kImagePosition)
        return ModelNode::kPositionOffset;
    if (offset == kImageOrientation)
        return ModelNode::kOrientationOffset;
    return -1;
}
