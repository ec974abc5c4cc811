#include "game/CQVRoom.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The "Rooms" list of an area message.
const CExoText kNames[] = {"m01aa_01a", "M01AA_02A", "m01aa_02a"};
const std::int32_t kEnvAudio[] = {3, 7, 9};
const float kAmbientScales[] = {0.5f, 0.75f, 0.25f};

TEST(CQVRoomTest, LayoutRoomTakesTheTableValuesOfItsModel)
{
    struct Case {
        const char* model;
        bool noModel;
        std::int32_t envAudio;
        float ambientScale;
    };
    const Case cases[] = {
        {"m01aa_01a", false, 3, 0.5f},
        // Names that differ only in case match; the first match wins.
        {"m01aa_02a", false, 7, 0.75f},
        {"m01aa_03a", false, 0, 1.0f},
        {"****", true, 0, 1.0f},
    };
    for (const Case& c : cases) {
        CQVRoom room;
        room.BindLayoutRoom(CResName(c.model), Vector{1.0f, 2.0f, 3.0f});
        room.ApplyRoomTableValues(3, kNames, kEnvAudio, kAmbientScales);
        EXPECT_EQ(room.HasNoModel(), c.noModel) << c.model;
        EXPECT_EQ(room.GetEnvAudio(), c.envAudio) << c.model;
        EXPECT_EQ(room.GetAmbientScale(), c.ambientScale) << c.model;
        EXPECT_EQ(room.GetModel(), CResName(c.model)) << c.model;
        EXPECT_EQ(room.GetPosition(), (Vector{1.0f, 2.0f, 3.0f})) << c.model;
    }
}

TEST(CQVRoomTest, ModelNameIsStoredLowerCasedAndAMissingTableChangesNothing)
{
    // A name taken unchanged from stored bytes, capitals included.
    const std::uint8_t raw[CResName::kLength] = {'M', '0', '1', 'A', 'A', '_', '0', '1', 'A'};
    CQVRoom room;
    room.BindLayoutRoom(CResName(raw, CResName::kLength), Vector{});
    EXPECT_EQ(room.GetModel(), CResName("m01aa_01a"));
    EXPECT_FALSE(room.HasNoModel());

    room.ApplyRoomTableValues(3, kNames, nullptr, kAmbientScales);
    room.ApplyRoomTableValues(0, kNames, kEnvAudio, kAmbientScales);
    EXPECT_EQ(room.GetEnvAudio(), 0);
    EXPECT_EQ(room.GetAmbientScale(), 1.0f);
}

} // namespace
