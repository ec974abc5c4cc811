/*
 * Checks the exact bytes a CQVMessage writes and how it reads bodies back, damaged ones included.
 * Most written messages run from BeginWrite through FinishWrite to FinishBody, which copies out
 * what follows the header; BeginReading then starts a message on such a copy or on hand-made
 * bytes. A failed read shows itself through a zero, null or empty result and through the read
 * marks, so the tests check the marks and often the position as well. The message reads in place,
 * so the body vector has to stay alive and unchanged while it is read. The localised text test
 * also needs a talk table published before the first read.
 */
#include "net/CQVMessage.h"

#include "resources/CTlkTable.h"

#include "datatools/TlkBuilder.h"
#include "support/AliasedFolderFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The body of a finished message: the bytes after the header.
Bytes FinishBody(CQVMessage& message)
{
    std::uint8_t* buffer = nullptr;
    std::uint32_t length = 0;
    EXPECT_TRUE(message.FinishWrite(buffer, length));
    // EXPECT_TRUE records a failure but lets the helper run on, so a refused message has to be
    // caught here, before the range below is formed from a null pointer or a length under the
    // header's.
    if (buffer == nullptr || length < CQVMessage::kHeaderSize) {
        return {};
    }
    return Bytes(buffer + CQVMessage::kHeaderSize, buffer + length);
}

// Gives a braced list a type: EXPECT_EQ is built on templates, which cannot deduce one from bare
// braces.
Bytes BodyOf(std::initializer_list<std::uint8_t> bytes)
{
    return Bytes(bytes);
}

// The message keeps pointing into body rather than copying it, so a temporary must not be passed
// here.
void BeginReading(CQVMessage& message, const Bytes& body)
{
    message.BeginRead(body.data(), static_cast<std::uint32_t>(body.size()), CQVMessage::kNoPlayer, 1);
}

TEST(CQVMessageTest, EveryFieldIsWrittenAsWholeLittleEndianBytesAndReadsBack)
{
    CQVMessage message;
    message.BeginWrite(16, 7, 1);
    message.WriteUInt8(0xAB, 8);
    message.WriteInt8(-2, 8);
    message.WriteBool(1);
    message.WriteUInt16(0x1234, 16);
    message.WriteInt16(-3, 16);
    message.WriteUInt32(0xDEADBEEF, 32);
    message.WriteInt32(-5, 32);
    message.WriteUInt64(0x0102030405060708ull);
    message.WriteFloat(32, 1.5f);
    message.WriteVector(Vector{1.0f, -2.0f, 0.25f});
    message.WriteResName(CResName("Door_01"), 16);
    // A count shorter than the name cuts it: five bytes hold "short", with no closing zero, so the
    // reader must ask for the same count.
    message.WriteResName(CResName("shortname"), 5);
    message.WriteText("hello", 32);
    const std::uint8_t raw[] = {9, 8, 7};
    message.WriteBytes(raw, 3);
    EXPECT_EQ(message.GetPlayerId(), 7);

    const Bytes body = FinishBody(message);
    const Bytes expected = BodyOf({
        0xAB,                                           // uint8
        0xFE,                                           // int8
        0x01, 0x00, 0x00, 0x00,                         // bool
        0x34, 0x12,                                     // uint16
        0xFD, 0xFF,                                     // int16
        0xEF, 0xBE, 0xAD, 0xDE,                         // uint32
        0xFB, 0xFF, 0xFF, 0xFF,                         // int32
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, // uint64
        0x00, 0x00, 0xC0, 0x3F,                         // 1.5f
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x80, 0x3E, // vector
        'd', 'o', 'o', 'r', '_', '0', '1', 0, 0, 0, 0, 0, 0, 0, 0, 0,          // name of 16
        's', 'h', 'o', 'r', 't',                                               // name of 5
        0x05, 0x00, 0x00, 0x00, 'h', 'e', 'l', 'l', 'o',                       // text
        9, 8, 7,                                                               // bytes
    });
    ASSERT_EQ(body, expected);
    // The total counts body bytes alone: the fields add up to 75, while the finished message is 78
    // bytes long with its header.
    EXPECT_EQ(message.GetBytesWritten(), expected.size());

    // The same object turns from writing to reading. That works because body is a separate copy
    // and not a view of the write buffer.
    BeginReading(message, body);
    EXPECT_EQ(message.ReadUInt8(8), 0xAB);
    EXPECT_EQ(message.ReadInt8(8), -2);
    EXPECT_TRUE(message.ReadBool());
    EXPECT_EQ(message.ReadUInt16(16), 0x1234);
    EXPECT_EQ(message.ReadInt16(16), -3);
    EXPECT_EQ(message.ReadUInt32(32), 0xDEADBEEFu);
    EXPECT_EQ(message.ReadInt32(32), -5);
    EXPECT_EQ(message.ReadUInt64(), 0x0102030405060708ull);
    // Exact comparison is sound here, as 1.5, 1, -2 and 0.25 all have exact binary forms.
    EXPECT_EQ(message.ReadFloat(32), 1.5f);
    EXPECT_EQ(message.ReadVector(), (Vector{1.0f, -2.0f, 0.25f}));
    EXPECT_EQ(message.ReadResName(16), CResName("door_01"));
    EXPECT_EQ(message.ReadResName(5), CResName("short"));
    EXPECT_EQ(message.ReadText(32), "hello");
    const std::uint8_t* bytes = message.ReadBytes(3);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes, body.data() + body.size() - 3) << "ReadBytes points into the body";
    EXPECT_FALSE(message.IsReadPastEnd());
    EXPECT_FALSE(message.HasUnreadData());
}

TEST(CQVMessageTest, FinishWriteGivesNothingBeforeBeginWriteAndTheHeaderSlotAfter)
{
    CQVMessage message;
    // Starts as some non-null address, never dereferenced, so that the null check below proves
    // FinishWrite cleared it; the 99 does the same for the length.
    std::uint8_t* buffer = reinterpret_cast<std::uint8_t*>(&message);
    std::uint32_t length = 99;
    EXPECT_FALSE(message.FinishWrite(buffer, length));
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(length, 0u);

    message.BeginWrite(1, CQVMessage::kNoPlayer, 1);
    EXPECT_TRUE(message.IsWriting());
    ASSERT_TRUE(message.FinishWrite(buffer, length));
    EXPECT_FALSE(message.IsWriting());
    EXPECT_NE(buffer, nullptr);
    // A message without fields is still valid and consists of the three header bytes alone.
    EXPECT_EQ(length, CQVMessage::kHeaderSize);
}

// When a field does not fit, the new capacity is the length needed plus a margin of 128. Byte 126
// needs 3 + 126 = 129, which gives 257, and the remaining bytes up to length 203 fit without
// another growth.
TEST(CQVMessageTest, BufferGrowsByTheFieldAndTheMarginKeepingWhatWasWritten)
{
    CQVMessage message;
    message.BeginWrite(1, CQVMessage::kNoPlayer, 1);
    for (std::uint32_t i = 0; i < 200; ++i) {
        message.WriteUInt8(static_cast<std::uint8_t>(i), 8);
        // Length 3 + 125 fills the 128 bytes; the 126th byte needs 1 more.
        EXPECT_EQ(message.GetCapacity(), i < 125 ? 128u : 257u) << "after byte " << i + 1;
    }
    const Bytes body = FinishBody(message);
    ASSERT_EQ(body.size(), 200u);
    for (std::uint32_t i = 0; i < 200; ++i) {
        EXPECT_EQ(body[i], static_cast<std::uint8_t>(i));
    }

    // A large hint grows the buffer at once, keeping the header slot; later
    // messages reuse the buffer.
    std::uint8_t* buffer = nullptr;
    std::uint32_t length = 0;
    message.BeginWrite(0, CQVMessage::kNoPlayer, 1);
    ASSERT_TRUE(message.FinishWrite(buffer, length));
    // Fills the header slot with known bytes, so that the comparison after the growth shows they
    // were carried over.
    std::memcpy(buffer, "PAB", CQVMessage::kHeaderSize);
    message.BeginWrite(1000, CQVMessage::kNoPlayer, 1);
    // The hint is counted on top of the header and the margin: 3 + 1000 + 128 = 1131.
    EXPECT_EQ(message.GetCapacity(), 1131u);
    message.WriteText("", 32);
    ASSERT_TRUE(message.FinishWrite(buffer, length));
    // An empty text still writes its four-byte length, so the message is 3 + 4 bytes long.
    EXPECT_EQ(length, 7u);
    EXPECT_EQ(std::memcmp(buffer, "PAB", CQVMessage::kHeaderSize), 0);
    // 200 bytes from the first message and 4 from the empty text; the message without fields added
    // nothing.
    EXPECT_EQ(message.GetBytesWritten(), 204u) << "the total is not reset by BeginWrite";
}

TEST(CQVMessageTest, FieldBeyondTheLargestMessageIsDroppedAndTheMessageRefused)
{
    CQVMessage message;
    const std::uint8_t few[4] = {1, 2, 3, 4};
    message.BeginWrite(4, CQVMessage::kNoPlayer, 1);
    message.WriteUInt32(1, 32);
    // The count is checked before a single byte is copied.
    message.WriteBytes(few, 0xFFFFFFF0u);
    // Still the header and the first field, 3 + 4: the oversized field left no part of itself
    // behind.
    EXPECT_EQ(message.GetWriteLength(), 7u);
    std::uint8_t* buffer = nullptr;
    std::uint32_t length = 0;
    EXPECT_FALSE(message.FinishWrite(buffer, length));
    EXPECT_EQ(buffer, nullptr);

    // Starting a new message lifts the refusal, so the object stays usable after a failure.
    message.BeginWrite(4, CQVMessage::kNoPlayer, 1);
    message.WriteBytes(few, 4);
    // A null source adds nothing and, unlike an oversized field, does not make FinishWrite fail.
    message.WriteBytes(nullptr, 4);
    EXPECT_EQ(FinishBody(message), BodyOf({1, 2, 3, 4}));
}

// A boolean takes four bytes but only the first decides its value. All four must still be present:
// {1, 0, 0} reads as false although its first byte is set.
TEST(CQVMessageTest, BooleanReadsOnlyItsFirstByte)
{
    struct Case {
        Bytes body;
        bool expected;
    };
    const Case cases[] = {
        {{1, 0, 0, 0}, true},
        {{7, 0, 0, 0}, true},
        {{0, 1, 1, 1}, false},
        {{0, 0, 0, 0}, false},
        {{1, 0, 0}, false}, // cut short: missing
    };
    CQVMessage message;
    for (const Case& c : cases) {
        BeginReading(message, c.body);
        EXPECT_EQ(message.ReadBool(), c.expected) << "first byte " << int(c.body[0]) << " of " << c.body.size();
    }
}

TEST(CQVMessageTest, ReadsPastTheEndGiveZeroAndLeaveTheMarks)
{
    // Each case reads one field from its body.
    enum class Field { UInt32, UInt64, Text, Vector, Bytes, ResName };
    // The position moves on by the size asked for even when the bytes are missing, so it can lie
    // beyond the body. A read past the end leaves nothing unread.
    struct Case {
        const char* what;
        Bytes body;
        Field field;
        std::uint64_t position;
        bool pastEnd;
        bool unread;
    };
    // A text's position is its four length bytes plus its length: 4 + 9 = 13, or 4 + 0x7FFFFFFF =
    // 0x80000003. A negative length must not move it backwards: -1 would lead to 3, but the
    // position becomes 7, one beyond the six-byte body. A length that is itself cut short reads as
    // 0, so the position stops at 4.
    const Case cases[] = {
        {"32 bits from 2 bytes", {1, 2}, Field::UInt32, 4, true, false},
        {"64 bits from 4 bytes", {1, 2, 3, 4}, Field::UInt64, 8, true, false},
        {"text of length 0", {0, 0, 0, 0, 'x'}, Field::Text, 4, false, true},
        {"text longer than the body", {9, 0, 0, 0, 'a', 'b'}, Field::Text, 13, true, false},
        {"text of negative length", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}, Field::Text, 7, true, false},
        {"text of the largest length", {0xFF, 0xFF, 0xFF, 0x7F}, Field::Text, 0x80000003ull, true, false},
        {"length cut short", {5, 0}, Field::Text, 4, true, false},
        {"vector with one float", {0, 0, 0x80, 0x3F}, Field::Vector, 12, true, false},
        {"bytes past the end", {1, 2, 3}, Field::Bytes, 5, true, false},
        {"name past the end", {'a', 'b'}, Field::ResName, 16, true, false},
        {"empty body", {}, Field::UInt32, 4, true, false},
    };
    CQVMessage message;
    for (const Case& c : cases) {
        // Restarting also clears the marks, without which one case's read past the end would show
        // up in the next.
        BeginReading(message, c.body);
        switch (c.field) {
        case Field::UInt32:
            EXPECT_EQ(message.ReadUInt32(32), 0u) << c.what;
            break;
        case Field::UInt64:
            EXPECT_EQ(message.ReadUInt64(), 0u) << c.what;
            break;
        case Field::Text:
            EXPECT_TRUE(message.ReadText(32).IsEmpty()) << c.what;
            break;
        case Field::Vector:
            // The components are read one by one: x is there, y and z not.
            EXPECT_EQ(message.ReadVector(), (Vector{1.0f, 0.0f, 0.0f})) << c.what;
            break;
        case Field::Bytes:
            EXPECT_EQ(message.ReadBytes(5), nullptr) << c.what;
            break;
        case Field::ResName:
            EXPECT_FALSE(message.ReadResName(16).IsSet()) << c.what;
            break;
        }
        EXPECT_EQ(message.GetReadPosition(), c.position) << c.what;
        EXPECT_EQ(message.IsReadPastEnd(), c.pastEnd) << c.what;
        EXPECT_EQ(message.HasUnreadData(), c.unread) << c.what;
    }
}

TEST(CQVMessageTest, PositionPastTheEndNeverWrapsBackIntoTheBody)
{
    // Two lengths near 2^31 would carry a 32-bit position round to the start.
    const Bytes body = {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFD, 0xFF, 0xFF, 0xFF};
    CQVMessage message;
    BeginReading(message, body);
    // The text moves the position to 0x80000003, and the two byte reads to 0x100000002 and then
    // 0x200000001. Kept in 32 bits, that last value would be 1, and the final read would find the
    // non-zero bytes there instead of giving 0.
    message.ReadText(32);
    message.ReadBytes(0x7FFFFFFF);
    message.ReadBytes(0xFFFFFFFF);
    EXPECT_EQ(message.ReadUInt32(32), 0u);
    EXPECT_TRUE(message.IsReadPastEnd());
}

TEST(CQVMessageTest, SkipToEndAfterAPartialReadClearsBothMarks)
{
    const Bytes body = {1, 2, 3, 4, 5, 6};
    CQVMessage message;
    BeginReading(message, body);
    EXPECT_EQ(message.ReadUInt16(16), 0x0201);
    EXPECT_TRUE(message.HasUnreadData());
    // Four bytes are still unread at this point. Skipping lands exactly on the end, which does not
    // count as reading past it.
    message.SkipToEnd();
    EXPECT_FALSE(message.HasUnreadData());
    EXPECT_FALSE(message.IsReadPastEnd());

    // A null body reads as an empty one whatever size comes with it.
    message.BeginRead(nullptr, 40, CQVMessage::kNoPlayer, 1);
    EXPECT_EQ(message.ReadUInt8(8), 0);
    EXPECT_TRUE(message.IsReadPastEnd());
}

TEST(CQVMessageTest, ResourceNameIsLowerCasedAndCutAtItsFirstZeroByte)
{
    Bytes body = {'D', 'O', 'O', 'R', 0, 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    CQVMessage message;
    BeginReading(message, body);
    const CResName name = message.ReadResName(16);
    EXPECT_EQ(name, CResName("door"));
    // Compares the whole stored name: "XYZ" and what follows it in the body must be replaced by
    // zeros, not just hidden behind the first one.
    EXPECT_EQ(std::memcmp(name.GetBytes(), "door\0\0\0\0\0\0\0\0\0\0\0\0", CResName::kLength), 0);

    // A count above 16 takes 16 bytes; the rest of the body stays unread.
    body.push_back('!');
    // Reading has to begin again, since push_back may have moved the vector's storage and left the
    // message with a dangling pointer.
    BeginReading(message, body);
    message.ReadResName(40);
    EXPECT_EQ(message.GetReadPosition(), 16u);
    EXPECT_TRUE(message.HasUnreadData());
}

// A talk table of one main file and its feminine companion, published as
// the client publishes its table.
class CQVMessageLocTextTest : public Zel::Test::AliasedFolderFixture {
protected:
    // References are indexes into the entries built in SetUp. Index 1 is the greeting in both
    // files, while 5 lies beyond their two entries.
    static constexpr std::uint32_t kGreeting = 1;
    static constexpr std::uint32_t kUnknown = 5;

    CQVMessageLocTextTest() : AliasedFolderFixture("MSGTLK", "{kApplicationSupportFolderType}\\msgtlk") {}

    void SetUp() override
    {
        AliasedFolderFixture::SetUp();
        DataTools::TlkFileSpec main;
        main.entries = {{.text = "unused"}, {.text = "Hello, sir.", .soundName = "greet_m", .soundLength = 1.5f}};
        DataTools::TlkFileSpec feminine;
        feminine.entries = {{.text = "unused"}, {.text = "Hello, madam.", .soundName = "greet_f", .soundLength = 2.0f}};
        WriteFile("dialog.tlk", DataTools::BuildTlk(main));
        WriteFile("dialogf.tlk", DataTools::BuildTlk(feminine));
        // One open of the base name serves both files: the feminine greeting is later read through
        // this same table.
        ASSERT_TRUE(table.OpenFile("MSGTLK:dialog", 0));
        SetTlkTable(&table);
    }

    void TearDown() override
    {
        // Withdraws the table while it still exists; as a member of the fixture it is destroyed
        // after TearDown, and the published pointer would outlive it.
        SetTlkTable(nullptr);
        AliasedFolderFixture::TearDown();
    }

    // The leading 1 marks a reference, where 0 marks a plain text. With the variant byte and the
    // 32-bit index a reference takes 4 + 1 + 4 = 9 bytes.
    void WriteReference(CQVMessage& message, std::uint8_t variant, std::uint32_t stringRef)
    {
        message.WriteBool(1);
        message.WriteUInt8(variant, 8);
        message.WriteUInt32(stringRef, 32);
    }

    CTlkTable table;
};

TEST_F(CQVMessageLocTextTest, LocalisedTextCarriesAPlainTextOrAReference)
{
    CQVMessage message;
    message.BeginWrite(32, CQVMessage::kNoPlayer, 1);
    message.WriteBool(0);
    message.WriteText("plain words", 32);
    WriteReference(message, CTlkTable::kVariantMain, kGreeting);
    WriteReference(message, CTlkTable::kVariantFeminine, kGreeting);
    WriteReference(message, CTlkTable::kVariantMain, kUnknown);
    WriteReference(message, CTlkTable::kVariantMain, kGreeting);
    Bytes body = FinishBody(message);
    // The last reference loses its final byte.
    body.pop_back();

    struct Case {
        const char* what;
        const char* text;
        const char* soundName;
        float soundLength;
    };
    // The rows follow the order of writing, as each read goes on where the last one stopped. The
    // cut reference must give no text at all: its index cannot be read, and taking the resulting 0
    // as an index would fetch "unused".
    const Case cases[] = {
        {"plain text", "plain words", "", 0.0f},
        {"main variant", "Hello, sir.", "greet_m", 1.5f},
        {"feminine variant", "Hello, madam.", "greet_f", 2.0f},
        {"unknown reference", "", "", 0.0f},
        {"reference cut off", "", "", 0.0f},
    };
    BeginReading(message, body);
    for (const Case& c : cases) {
        // Both outputs start with leftover values, so the rows without a sound prove that the call
        // resets them rather than leaving them alone.
        CResName soundName("stale");
        float soundLength = 9.0f;
        const CExoText text = message.ReadLocTextFull(soundName, &soundLength);
        EXPECT_STREQ(text.GetChars(), c.text) << c.what;
        EXPECT_EQ(soundName, CResName(c.soundName)) << c.what;
        EXPECT_EQ(soundLength, c.soundLength) << c.what;
    }
    EXPECT_TRUE(message.IsReadPastEnd());

    // The first call's result is dropped; it only moves the position past the plain text, so that
    // the second call meets the main reference.
    BeginReading(message, body);
    message.ReadLocText();
    EXPECT_EQ(message.ReadLocText(), "Hello, sir.");
}

} // namespace
