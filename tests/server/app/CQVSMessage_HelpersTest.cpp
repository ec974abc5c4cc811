// The message helpers: object ids in the client's form and back, and
// localised texts picked for the receiving player's language.
#include <gtest/gtest.h>

#include <vector>

#include "ServerCoreFixture.h"
#include "datatools/TlkBuilder.h"
#include "resources/CExoLocText.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"

namespace {

// Each test gets a running server with one joined client and a small talk table, so a text can
// come from its own entries or through a string reference. What the helpers write is read back
// from the finished buffer, either by CQVSMessage itself or by a plain CQVMessage that shows the
// raw fields. The free functions are called directly with the player's id and fill the caller's
// text and sound length. The player's language decides the result, so a test sets it before the
// text is written or resolved.
constexpr int kEnglish = 0;
constexpr int kFrench = 1;
constexpr int kGerman = 2;

class MessageHelpersTest : public ServerCoreFixture {
protected:
    // Index of "Fair winds." in the table built by SetUp. Entry 0 is only filler: with a reference
    // of 1, a result can't be mistaken for the default stringRef of 0.
    static constexpr std::uint32_t kGreeting = 1;

    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        // The alias and the folder come before the file, because OpenFile below reaches the table
        // through the HELPERTLK: prefix.
        m_system.GetPathAliases().AddAlias("HELPERTLK", Aliased("\\tlk"));
        std::filesystem::create_directories(m_folder / "tlk");
        DataTools::TlkFileSpec main;
        main.entries = {{.text = "unused"}, {.text = "Fair winds.", .soundLength = 1.25f}};
        Write("tlk/dialog.tlk", DataTools::BuildTlk(main));
        // If the table can't be opened, the assertion leaves SetUp here and gtest skips the test
        // body, but TearDown still runs.
        ASSERT_TRUE(m_table.OpenFile("HELPERTLK:dialog", 0));
        SetTlkTable(&m_table);
        StartServer();
        JoinClient();
    }

    void TearDown() override
    {
        // m_table is a member of this fixture and dies with it, so the pointer handed out in SetUp
        // is withdrawn first.
        SetTlkTable(nullptr);
        ServerCoreFixture::TearDown();
    }

    CQVSPlayer& Player() { return *m_server->GetPlayers().front(); }
    // Needs a player on the server, as front() on an empty list is undefined. That is why the last
    // test passes a plain 0 once the server has stopped.
    std::int32_t PlayerId() { return static_cast<std::int32_t>(Player().GetPlayerId()); }

    // What WriteLocStringForPlayer writes for the player: the flag, then the
    // text or the gender and reference.
    struct Written {
        // Only one of text and stringRef is filled, depending on this flag. The other keeps its
        // default, so a case can compare all three fields.
        bool reference = false;
        std::string text;
        std::uint32_t stringRef = 0;
    };
    Written WriteFor(const CExoLocText& text)
    {
        CQVSMessage message(nullptr);
        message.BeginWrite(16, PlayerId(), 0);
        message.WriteLocStringForPlayer(text, 0);
        std::uint8_t* buffer = nullptr;
        std::uint32_t length = 0;
        EXPECT_TRUE(message.FinishWrite(buffer, length));
        CQVMessage reader;
        reader.BeginRead(buffer + CQVMessage::kHeaderSize, length - CQVMessage::kHeaderSize, 0, 0);
        Written written;
        written.reference = reader.ReadBool();
        if (written.reference) {
            // The gender is read only to move on to the reference behind it.
            reader.ReadUInt8(8);
            written.stringRef = reader.ReadUInt32(32);
        } else {
            written.text = reader.ReadText(32).GetChars();
        }
        // Nothing may follow the text or the reference; an extra field in the written form would
        // show up here.
        EXPECT_FALSE(reader.HasUnreadData());
        return written;
    }

    static CExoLocText Text(std::vector<std::pair<int, const char*>> entries, std::uint32_t stringRef)
    {
        CExoLocText text;
        text.SetStringRef(stringRef);
        for (const auto& [language, value] : entries) {
            text.SetString(language, CExoText(value), 0);
        }
        return text;
    }

    CTlkTable m_table;
};

TEST_F(MessageHelpersTest, ObjectIdsCrossInTheClientsFormAndComeBack)
{
    CQVSMessage message(nullptr);
    message.BeginWrite(16, 0, 0);
    message.WriteObjectId(5);
    message.WriteObjectId(kInvalidObjectId);
    std::uint8_t* buffer = nullptr;
    std::uint32_t length = 0;
    ASSERT_TRUE(message.FinishWrite(buffer, length));
    // Two ids of 8 bytes each after the header.
    ASSERT_EQ(length, CQVMessage::kHeaderSize + 16);

    CQVSMessage reader(nullptr);
    // Two readers run over the same 16 bytes: raw shows the stored values, reader shows what
    // ReadObjectId makes of them.
    reader.BeginRead(buffer + CQVMessage::kHeaderSize, 16, 0, 0);
    CQVMessage raw;
    raw.BeginRead(buffer + CQVMessage::kHeaderSize, 16, 0, 0);
    // Id 5 is written with bit 31 set, 0x5 + 0x80000000 = 0x80000005, and ReadObjectId takes the
    // bit off again.
    EXPECT_EQ(raw.ReadUInt64(), 0x80000005u);
    EXPECT_EQ(raw.ReadUInt64(), kInvalidObjectId) << "the invalid id is written unchanged";
    EXPECT_EQ(reader.ReadObjectId(), 5u);
    EXPECT_EQ(reader.ReadObjectId(), kInvalidObjectId);
    EXPECT_FALSE(reader.IsReadPastEnd());
    // Fewer than 8 bytes left: 0, and the read position still moves on.
    EXPECT_EQ(reader.ReadObjectId(), 0u);
    EXPECT_TRUE(reader.IsReadPastEnd());
}

TEST_F(MessageHelpersTest, ALocalisedTextIsPickedForThePlayersLanguage)
{
    struct Case {
        const char* what;
        int playerLanguage;
        CExoLocText text;
        Written expected;
    };
    // Reference 9 lies outside the two-entry table, so the first three cases also show that a
    // local entry wins over a reference. The German case lists French first and still yields
    // "Ahoy", so the fallback goes by language 0 and not by the order of entries.
    const std::vector<Case> cases = {
        {"the player's own language", kFrench, Text({{kEnglish, "Ahoy"}, {kFrench, "Ohé"}}, 9), {false, "Ohé", 0}},
        {"language 0 for another language", kGerman, Text({{kFrench, "Ohé"}, {kEnglish, "Ahoy"}}, 9),
         {false, "Ahoy", 0}},
        {"only a French entry for an English player", kEnglish, Text({{kFrench, "Ohé"}}, 9), {false, "Ohé", 0}},
        {"no entry and no reference: an empty text", kEnglish, Text({}, CExoLocText::kNoStringRef), {false, "", 0}},
        {"no entry: the reference", kEnglish, Text({}, kGreeting), {true, "", kGreeting}},
    };
    for (const Case& c : cases) {
        Player().SetLanguage(c.playerLanguage);
        const Written written = WriteFor(c.text);
        EXPECT_EQ(written.reference, c.expected.reference) << c.what;
        EXPECT_EQ(written.text, c.expected.text) << c.what;
        EXPECT_EQ(written.stringRef, c.expected.stringRef) << c.what;
    }
}

TEST_F(MessageHelpersTest, TheServerResolvesTextsAndNamesInThePlayersLanguage)
{
    Player().SetLanguage(kFrench);
    // Both outputs start with leftovers, so the checks prove that the call overwrites them: a
    // local entry has no sound, and seconds drops from 3 to 0.
    CExoText out("stale");
    float seconds = 3.0f;
    EXPECT_EQ(GetLocStringForPlayer(PlayerId(), Text({{kEnglish, "Ahoy"}, {kFrench, "Ohé"}}, 9), out, seconds, 0), 1);
    EXPECT_EQ(out, CExoText("Ohé"));
    EXPECT_EQ(seconds, 0.0f);
    // Without a local entry the talk table gives the text and its sound.
    EXPECT_EQ(GetLocStringForPlayer(PlayerId(), Text({}, kGreeting), out, seconds, 0), 1);
    EXPECT_EQ(out, CExoText("Fair winds."));
    EXPECT_FLOAT_EQ(seconds, 1.25f);
    // The answer is 1 even though there is no text to give; out is emptied and loses the "Fair
    // winds." of the call before.
    EXPECT_EQ(GetLocStringForPlayer(PlayerId(), Text({}, CExoLocText::kNoStringRef), out, seconds, 0), 1);
    EXPECT_TRUE(out.IsEmpty());

    // The full name takes the player's language too, with no blank left
    // over when the last name is empty.
    EXPECT_EQ(ComposeFullName(PlayerId(), Text({{kEnglish, "Mary"}, {kFrench, "Marie"}}, 9),
                              Text({{kEnglish, "Reed"}, {kFrench, "Roseau"}}, 9), out, 0),
              1);
    EXPECT_EQ(out, CExoText("Marie Roseau"));
    EXPECT_EQ(ComposeFullName(PlayerId(), Text({{kFrench, "Marie"}}, 9), CExoLocText(), out, 0), 1);
    EXPECT_EQ(out, CExoText("Marie"));

    // With no server running both functions answer 0, and the text is still cleared.
    StopServer();
    EXPECT_EQ(GetLocStringForPlayer(0, Text({{kEnglish, "Ahoy"}}, 9), out, seconds, 0), 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(ComposeFullName(0, Text({{kEnglish, "Mary"}}, 9), CExoLocText(), out, 0), 0);
}

} // namespace
