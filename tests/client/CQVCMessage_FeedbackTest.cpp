// The general feedback report read back by the client: for every id the
// fields the server writes are the fields the client reads, into the slots
// the feedback display takes them from.
#include <gtest/gtest.h>

#include <string>

#include "ClientItemsFixture.h"
#include "client/CQVCMessage.h"
#include "net/FeedbackFields.h"
#include "server/commands/CQVMessageData.h"

namespace {

// Joins both ends in one process: the server writes a report into the client's message queue, and
// the same bytes are then handed to the client's reader.
class ClientFeedbackTest : public ClientItemsFixture {
protected:
    // Sends the report and positions the client's reader after its id.
    void SendAndRead(const CQVMessageData& data)
    {
        ASSERT_TRUE(Core().GetMessageObject()->SendFeedbackMessage(Player().GetPlayerId(),
                                                                   CQVSMessage::kFeedbackGeneral, &data, 0));
        const auto messages = m_client.Take(CQVSMessage::kMajorClientSideMessage);
        // Fails if the server sent nothing or sent more than one message, and guards the access to
        // messages[0].
        ASSERT_EQ(messages.size(), 1u);
        Read(std::string(messages[0].body.begin(), messages[0].body.end()));
        // Slot 9 carries the report id, which leads the body as 16 bits. Reading it here leaves
        // the reader at the first field, where ReadFeedbackFields has to start.
        EXPECT_EQ(m_message->ReadUInt16(16), data.GetInt(9));
    }
};

TEST_F(ClientFeedbackTest, EveryIdIsReadBackToTheLastByteOfWhatTheServerWrote)
{
    // Two items with different names let the check tell a name taken from object slot 0 from one
    // taken from slot 1.
    CQVSItem* const first = NewItem(kGrenade);
    first->name = Named("Cinder Flask");
    CQVSItem* const second = NewItem(kGrenade);
    second->name = Named("Salt Lamp");
    const CExoText texts[] = {CExoText("pier"), CExoText("net_tag"), CExoText("Harbour")};
    // Runs one id past the last to cover the step beyond the range as well.
    for (std::int32_t id = FeedbackFields::kFirstId; id <= FeedbackFields::kLastId + 1; ++id) {
        CQVMessageData data;
        data.SetInt(9, id);
        data.SetObjectId(0, first->GetId());
        data.SetObjectId(1, second->GetId());
        // The numbers 100 to 103 differ by slot, so a value read into the wrong slot is noticed.
        // There are three texts, so slot 3 merely sets text 0 again.
        for (std::int32_t slot = 0; slot < 4; ++slot) {
            data.SetInt(slot, 100 + slot);
            data.SetText(slot % 3, texts[slot % 3]);
        }
        data.SetFloat(0, 30.0f);
        SendAndRead(data);
        const auto read = m_message->ReadFeedbackFields(id);
        // The two checks bound the read from both sides: the first fails if bytes are left over,
        // the second if the reader wanted more than was written.
        EXPECT_TRUE(ReadToEnd()) << id;
        EXPECT_FALSE(m_message->IsReadPastEnd()) << id;
        const auto fields = FeedbackFields::ForId(id);
        // An id without fields must give null. The assertion also protects the loop below, which
        // dereferences read.
        ASSERT_EQ(read == nullptr, fields.empty()) << id;
        for (const FeedbackFields::Field& field : fields) {
            const std::int32_t slot = field.readerSlot;
            switch (field.kind) {
            case FeedbackFields::Kind::ObjectId:
                // The server writes its own form of the id, and the reader must already have
                // turned it into the client form.
                EXPECT_EQ(read->GetObjectId(slot),
                          CClientExoApp::ServerToClientObjectId(data.GetObjectId(field.senderSlot)))
                    << id;
                break;
            case FeedbackFields::Kind::Int32: EXPECT_EQ(read->GetInt(slot), data.GetInt(field.senderSlot)) << id; break;
            case FeedbackFields::Kind::Float: EXPECT_EQ(read->GetFloat(slot), 30.0f) << id; break;
            case FeedbackFields::Kind::Text:
                EXPECT_STREQ(read->GetText(slot).GetChars(), data.GetText(field.senderSlot).GetChars()) << id;
                break;
            case FeedbackFields::Kind::ItemName:
                EXPECT_STREQ(read->GetText(slot).GetChars(),
                             field.senderSlot == 0 ? "Cinder Flask" : "Salt Lamp")
                    << id;
                break;
            }
        }
    }
}

TEST_F(ClientFeedbackTest, AVanishedItemAndAShortBodyAreReadSafely)
{
    CQVMessageData data;
    data.SetInt(9, 50);
    // No item has this id, so its name must come back empty while the body still reads to its
    // exact end.
    data.SetObjectId(0, 0x4444);
    SendAndRead(data);
    const auto read = m_message->ReadFeedbackFields(50);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(ReadToEnd());
    EXPECT_TRUE(read->GetText(0).IsEmpty());

    // The id promises an object and two numbers; the body stops after one.
    Read(std::string(8, '\x01') + std::string(4, '\x02'));
    // A short body still gives an object, so null cannot serve as the sign of a failed read;
    // IsReadPastEnd does. The twelve bytes cover the 8-byte id and one 4-byte number.
    EXPECT_NE(m_message->ReadFeedbackFields(62), nullptr);
    EXPECT_TRUE(m_message->IsReadPastEnd());
}

} // namespace
