// The feedback reports as they go out: the general report's fields by id,
// items named or gone, the effects removed, the bare attack rolls and the
// minors that send nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "server/app/CQVSMessage.h"
#include "server/combat/ItemFixture.h"
#include "server/commands/CQVMessageData.h"
#include "support/MessageBytes.h"

using namespace Zel::Test;

namespace {

// Fills data bundles, has the server send them to the player as feedback reports and compares the
// bodies the client captured with the expected bytes. Send passes on one bundle and collects the
// bodies of the family; General uses it for the general report, which must produce exactly one
// body. Such a body starts with the report id in sixteen bits, followed by the fields that id
// carries. The constant is the object id that goes out when the sender left the object slot unset.
constexpr std::uint32_t kNobody = 0x7F000000u;

// The cast keeps the bit pattern, so -6 is written as 0xFFFFFFFA.
std::string I32(std::int32_t value)
{
    return U32(static_cast<std::uint32_t>(value));
}

class FeedbackMessageTest : public ItemFixture {
protected:
    // Sends the report and gives the bodies the client received of the
    // family; sent tells whether the sender reported success.
    std::vector<std::string> Send(std::uint8_t minor, const CQVMessageData* data, bool* sent = nullptr)
    {
        // The bundle may be null here; it is passed on as it is, so that the sender's refusal can
        // be tested.
        const bool result = Core().GetMessageObject()->SendFeedbackMessage(Player().GetPlayerId(), minor, data, 0);
        if (sent != nullptr) {
            *sent = result;
        }
        // An empty list means that no message went out, while a list holding one empty string
        // means a message with no body. The tests rely on this difference.
        std::vector<std::string> bodies;
        for (const auto& message : m_client.Take(CQVSMessage::kMajorClientSideMessage)) {
            EXPECT_EQ(message.minor, minor);
            bodies.emplace_back(message.body.begin(), message.body.end());
        }
        return bodies;
    }

    std::string General(std::int32_t id, const std::function<void(CQVMessageData&)>& fill)
    {
        CQVMessageData data;
        // The report id travels in integer slot 9 of the bundle, so a fill function must leave
        // that slot alone.
        data.SetInt(9, id);
        fill(data);
        const auto bodies = Send(CQVSMessage::kFeedbackGeneral, &data);
        EXPECT_EQ(bodies.size(), 1u) << id;
        // A missing message has already been recorded as a failure; the empty string only avoids
        // calling front on an empty list.
        return bodies.empty() ? std::string() : bodies.front();
    }

    static CExoLocText Named(const char* name)
    {
        CExoLocText text;
        text.SetString(0, CExoText(name), 0);
        return text;
    }
};

TEST_F(FeedbackMessageTest, AGeneralReportCarriesExactlyTheFieldsOfItsId)
{
    // The two ids differ, so the expected bytes show which object slot was written.
    constexpr std::uint32_t kSubject = 0x31;
    constexpr std::uint32_t kOther = 0x32;
    struct Case {
        std::int32_t id;
        std::function<void(CQVMessageData&)> fill;
        std::string expected;
    };
    // Slots are numbered separately for each type. Many rows fill more slots than their id
    // carries, to show that the rest stay out: id 63 has 1 in integer 0 and 5 in integer 1, and
    // only the 5 is sent.
    const Case cases[] = {
        // No object field: a valid o0 stays out.
        {71, [](CQVMessageData& d) { d.SetObjectId(0, kSubject); d.SetInt(0, 4); d.SetInt(1, -6); },
         I32(4) + I32(-6)},
        {71, [](CQVMessageData& d) { d.SetInt(0, 4); d.SetInt(1, -6); }, I32(4) + I32(-6)},
        {108, [](CQVMessageData& d) { d.SetInt(0, 2); d.SetInt(1, 7); }, I32(2) + I32(7)},
        // An id without fields is the id alone, whatever the bundle holds.
        {7, [](CQVMessageData& d) { d.SetObjectId(0, kSubject); d.SetInt(0, 3); }, ""},
        {13, [](CQVMessageData& d) { d.SetObjectId(0, kSubject); }, Id(kSubject)},
        // The object field goes out even when the sender left it unset.
        {13, [](CQVMessageData&) {}, Id(kNobody)},
        {93, [](CQVMessageData& d) { d.SetInt(0, 12); }, Id(kNobody) + I32(12)},
        {94, [](CQVMessageData& d) { d.SetObjectId(0, kSubject); d.SetText(0, CExoText("tide")); },
         Id(kSubject) + Text("tide")},
        {151, [](CQVMessageData& d) { d.SetObjectId(0, kSubject); d.SetInt(0, 9); }, Id(kSubject) + I32(9)},
        {63, [](CQVMessageData& d) { d.SetObjectId(0, kSubject); d.SetInt(0, 1); d.SetInt(1, 5); },
         Id(kSubject) + I32(5)},
        {62, [](CQVMessageData& d) { d.SetObjectId(0, kSubject); d.SetInt(1, 0); d.SetInt(2, 8192); },
         Id(kSubject) + I32(0) + I32(8192)},
        {142,
         [](CQVMessageData& d) {
             d.SetObjectId(0, kSubject);
             // The integers of this report begin at slot 1; slot 0 stays unset and has no place in
             // the expected bytes.
             d.SetInt(1, 3);
             d.SetInt(2, 1);
             d.SetFloat(0, 30.0f);
         },
         Id(kSubject) + I32(3) + I32(1) + F32(30.0f)},
        // The object fields of 160 to 165 are o1, never o0.
        {160,
         [](CQVMessageData& d) {
             d.SetObjectId(0, kSubject);
             d.SetObjectId(1, kOther);
             // Texts of different lengths make an exchanged order or a wrong length visible.
             d.SetText(0, CExoText("a"));
             d.SetText(1, CExoText("bc"));
             d.SetInt(0, 5);
         },
         Id(kOther) + Text("a") + Text("bc") + I32(5)},
        {164,
         [](CQVMessageData& d) {
             d.SetObjectId(0, kSubject);
             d.SetObjectId(1, kOther);
             // Only text 1 is set, and it is the only text this report sends.
             d.SetText(1, CExoText("crate_tag"));
             d.SetInt(0, 501);
             d.SetInt(1, 500);
         },
         Id(kOther) + Text("crate_tag") + I32(501) + I32(500)},
        {204, [](CQVMessageData& d) { d.SetText(0, CExoText("Low tide.")); }, Text("Low tide.")},
        {143, [](CQVMessageData& d) { d.SetInt(0, 17); }, I32(17)},
        // An item that is gone: no name, and a base item no row holds.
        {50, [](CQVMessageData& d) { d.SetObjectId(0, kSubject); }, Bool(false) + U8(255)},
        {4, [](CQVMessageData& d) { d.SetObjectId(0, kSubject); d.SetObjectId(1, kOther); },
         Id(kSubject) + Bool(false) + U8(255)},
        // Past the last id: the id alone.
        {229, [](CQVMessageData& d) { d.SetObjectId(0, kSubject); }, ""},
    };
    // Id 71, for example, must give 71 in two bytes, then 4 and -6 in four bytes each, ten bytes
    // in all.
    for (const Case& c : cases) {
        EXPECT_EQ(General(c.id, c.fill), U16(static_cast<std::uint16_t>(c.id)) + c.expected) << c.id;
    }
}

TEST_F(FeedbackMessageTest, AnItemReportNamesTheItemForThePlayer)
{
    // This item exists on the server, unlike the ids in the table above, for which the same
    // reports send false and 255.
    CQVSItem* const item = NewItem(kGrenade);
    item->name = Named("Cinder Flask");
    const std::string name = Bool(true) + Bool(false) + Text("Cinder Flask");
    // These two reports take the item from object slot 0 and send nothing but its name.
    for (const std::int32_t id : {50, 51}) {
        EXPECT_EQ(General(id, [&](CQVMessageData& d) { d.SetObjectId(0, item->GetId()); }),
                  U16(static_cast<std::uint16_t>(id)) + name);
    }
    // Here the item is in slot 1, and the id from slot 0 is written ahead of the name.
    for (const std::int32_t id : {4, 47}) {
        EXPECT_EQ(General(id,
                          [&](CQVMessageData& d) {
                              d.SetObjectId(0, 0x31);
                              d.SetObjectId(1, item->GetId());
                          }),
                  U16(static_cast<std::uint16_t>(id)) + Id(0x31) + name);
    }
}

TEST_F(FeedbackMessageTest, OtherMinorsWriteTheirBodiesOrNothing)
{
    CQVMessageData removed;
    removed.SetObjectId(0, 0x31);
    // With integer 0 unset, the count goes out as 0 and no codes follow.
    EXPECT_EQ(Send(CQVSMessage::kFeedbackEffectsRemoved, &removed), std::vector<std::string>{Id(0x31) + U8(0)});
    // Integer 0 is the number of codes, which start at slot 1 and are written in sixteen bits.
    // With a count of 2, 40 and 0x1234 go out and the 99 in slot 3 stays behind.
    removed.SetInt(0, 2);
    removed.SetInt(1, 40);
    removed.SetInt(2, 0x1234);
    removed.SetInt(3, 99);
    EXPECT_EQ(Send(CQVSMessage::kFeedbackEffectsRemoved, &removed),
              std::vector<std::string>{Id(0x31) + U8(2) + U16(40) + U16(0x1234)});

    CQVMessageData filled;
    filled.SetObjectId(0, 0x31);
    filled.SetInt(0, 7);
    // Starts as false, so a true value can only have come from the sender.
    bool sent = false;
    // These reports go out with an empty body, even though the bundle holds an object and an
    // integer.
    for (const std::uint8_t minor : {CQVSMessage::kFeedbackAttackRoll, CQVSMessage::kFeedbackAttackRollWithFeat}) {
        EXPECT_EQ(Send(minor, &filled, &sent), std::vector<std::string>{""}) << int(minor);
        EXPECT_TRUE(sent);
    }
    EXPECT_EQ(Send(1, &filled), std::vector<std::string>{Id(0x31) + U32(7)});
    // The same 7 that minor 1 writes in four bytes takes a single byte here.
    EXPECT_EQ(Send(14, &filled), std::vector<std::string>{Id(0x31) + U8(7) + U8(0)});

    // Opposed values without a third value: nothing, reported as sent.
    EXPECT_TRUE(Send(CQVSMessage::kFeedbackOpposedValues, &filled, &sent).empty());
    // Success does not prove that a message went out: here the sender reports true and the client
    // gets nothing.
    EXPECT_TRUE(sent);
    // For these minors the sender reports failure as well as sending nothing.
    for (const std::uint8_t minor : {0, 24, 28}) {
        EXPECT_TRUE(Send(minor, &filled, &sent).empty()) << int(minor);
        EXPECT_FALSE(sent) << int(minor);
    }
    // A null bundle is refused before anything is sent.
    EXPECT_TRUE(Send(CQVSMessage::kFeedbackGeneral, nullptr, &sent).empty());
    EXPECT_FALSE(sent);
}

} // namespace
