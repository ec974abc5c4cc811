/*
 * Checks how a controller code and a part kind together pick the part field an animation writes.
 * Two tables of cases run through two translators, one for binary codes and one for text codes,
 * which number the same fields differently. Codes that must write nothing are listed beside the
 * valid ones, so a translator that accepts too much fails as well.
 */
#include "render/scene/PartFields.h"

#include <gtest/gtest.h>

#include "render/models/Model.h"

namespace {

struct Case {
    std::uint32_t code;
    // Half of the key: binary code 100 is SelfIllumColor on a glowblade but VerticalDisplacement
    // on a light.
    std::uint16_t nodeType;
    // None means the pair must be refused, not that the row is unchecked.
    PartField expected;
};

TEST(PartFieldsTest, BinaryCodesResolveAgainstThePartKind)
{
    // Emitter codes step by 4 from 76, so 120 gives (120 - 76) / 4 = 11, and 264 gives 47, the
    // last animatable index.
    const Case cases[] = {
        {8, kNodeTriMesh, PartField::Position},
        {20, kNodeLight, PartField::Orientation},
        {36, kNodeHeader, PartField::Scale},
        // The binary mark is ignored.
        {0x0F000008, kNodeHeader, PartField::Position},
        {76, kNodeTriMesh, PartField::ColorA},
        {88, kNodeSkin, PartField::ColorB},
        {100, kNodeGlowblade, PartField::SelfIllumColor},
        {132, kNodeDangly, PartField::Alpha},
        {132, kNodeTriMesh, PartField::Alpha},
        {76, kNodeLight, PartField::LightColor},
        {88, kNodeLight, PartField::Radius},
        {96, kNodeLight, PartField::ShadowRadius},
        {100, kNodeLight, PartField::VerticalDisplacement},
        {140, kNodeLight, PartField::Multiplier},
        {76, kNodeEmitter, EmitterField(0)},
        {120, kNodeEmitter, EmitterField(11)},
        {264, kNodeEmitter, EmitterField(kEmitterAnimatedCount - 1)},
        // The emitter's derived state past its animatable properties.
        {268, kNodeEmitter, PartField::None},
        {504, kNodeEmitter, PartField::None},
        // Pointers, handles, counters and flags are never written.
        {4, kNodeTriMesh, PartField::None},
        {40, kNodeHeader, PartField::None},
        {112, kNodeTriMesh, PartField::None},
        {132, kNodeLight, PartField::None},
        {92, kNodeLight, PartField::None},
        {288, kNodeEmitter, PartField::None},
        // A plain node has no fields of 76 and above.
        {76, kNodeHeader, PartField::None},
        {76, kNodeReference, PartField::None},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the message names the failing pair.
    for (const Case& c : cases)
        EXPECT_EQ(TranslateControllerTarget(c.code, c.nodeType), c.expected) << c.code << " on " << c.nodeType;
    // This check takes no part kind, so it can't replace the translation above: 140 passes here.
    EXPECT_TRUE(IsAnimatableControllerCode(140));
    EXPECT_FALSE(IsAnimatableControllerCode(40));
    // The index survives a round trip through the field, and a field outside the emitter range
    // gives -1.
    EXPECT_EQ(EmitterFieldIndex(EmitterField(5)), 5);
    EXPECT_EQ(EmitterFieldIndex(PartField::Alpha), -1);
}

TEST(PartFieldsTest, TextCodesResolveAgainstThePartKind)
{
    // Text codes follow no single step: 264 is emitter field 37 here, but 47 in binary.
    const Case cases[] = {
        {16, kNodeHeader, PartField::Position},
        {28, kNodeTriMesh, PartField::Orientation},
        {104, kNodeEmitter, EmitterField(0)},
        {264, kNodeEmitter, EmitterField(37)},
        {416, kNodeEmitter, EmitterField(46)},
        {562, kNodeEmitter, EmitterField(kEmitterAnimatedCount - 1)},
        {228, kNodeEmitter, PartField::None},
        {44, kNodeLight, PartField::Scale},
        // 124 is a mesh's self-illumination and a light's displacement.
        {124, kNodeTriMesh, PartField::SelfIllumColor},
        {124, kNodeLight, PartField::VerticalDisplacement},
        {124, kNodeHeader, PartField::None},
        {168, kNodeAabb, PartField::Alpha},
        {100, kNodeLight, PartField::LightColor},
        {112, kNodeLight, PartField::Radius},
        {120, kNodeLight, PartField::ShadowRadius},
        {164, kNodeLight, PartField::Multiplier},
        {8, kNodeHeader, PartField::None},
        {76, kNodeTriMesh, PartField::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextControllerTarget(c.code, c.nodeType), c.expected) << c.code << " on " << c.nodeType;
}

} // namespace
