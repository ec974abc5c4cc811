// The world of the party, globals, travel, game-flow and sound command
// tests: the engine-command world with a client link that keeps a real
// party formation and records what the commands ask of the client, and a
// check that runs a table of commands with every argument count they allow.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "WorldCommandsFixture.h"
#include "game/CQVParty.h"
#include "server/commands/CQVSLocation.h"

class CommandFamilyClientLink : public ItemClientLink {
public:
    std::vector<ObjectId> GetPartyMemberIds() const override
    {
        std::vector<ObjectId> ids;
        for (std::int32_t index = 0; index < formation.GetMemberCount(); ++index) {
            ids.push_back(ClientToServerObjectId(formation.GetMemberId(index)));
        }
        return ids;
    }
    CQVParty* GetClientParty() override { return &formation; }
    void SetPartyMember(ObjectId clientId, std::int32_t flag) override
    {
        if (flag == 0) {
            formation.RemoveMember(clientId);
        }
        partyChanges.emplace_back(clientId, flag);
    }
    void SetScreenEffect(std::int32_t row) override { screenEffects.push_back(row); }
    void ClearScreenEffect() override { screenEffects.push_back(kCleared); }
    void GetCardGameResult(std::int32_t& won, std::int32_t& wager) const override
    {
        won = cardGameWon;
        wager = 0;
    }
    void RequestReturnToMainMenu(std::int32_t pending, std::int32_t showClosing, float delay) override
    {
        menuReturns.push_back({pending, showClosing, delay});
    }
    bool HasInGameGuiDirector() const override { return director; }
    bool IsConversationPending() const override { return conversationPending; }
    bool IsFadeDeferred() const override { return fadeDeferred; }
    std::int32_t GetConsoleCheatFlag() const override { return cheatFlag; }
    void CancelLeaderRestore() override { ++leaderRestoresCancelled; }
    std::int32_t GetDifficultyOption() const override { return difficultyOption; }
    void FadeOutSoundObject(ObjectId clientId, std::int32_t milliseconds) override
    {
        fadeOuts.emplace_back(clientId, milliseconds);
    }
    void SetSoundObjectVolume(ObjectId clientId, std::int32_t volume) override
    {
        volumes.emplace_back(clientId, volume);
    }
    void SetSoundObjectPitch(ObjectId clientId, float pitch) override { pitches.emplace_back(clientId, pitch); }

    static constexpr std::int32_t kCleared = -1000;
    struct MenuReturn {
        std::int32_t pending;
        std::int32_t showClosing;
        float delay;
        bool operator==(const MenuReturn&) const = default;
    };

    CQVParty formation;
    std::vector<std::pair<ObjectId, std::int32_t>> partyChanges;
    std::vector<std::int32_t> screenEffects;
    std::vector<MenuReturn> menuReturns;
    std::vector<std::pair<ObjectId, std::int32_t>> fadeOuts;
    std::vector<std::pair<ObjectId, std::int32_t>> volumes;
    std::vector<std::pair<ObjectId, float>> pitches;
    std::int32_t cardGameWon = 0;
    std::int32_t cheatFlag = 0;
    std::int32_t leaderRestoresCancelled = 0;
    std::int32_t difficultyOption = -1;
    bool director = false;
    bool conversationPending = false;
    bool fadeDeferred = false;
};

// A command of a family's table: its arguments in declared order, how many
// of them a call must pass, and the kind ('i', 'f', 'o', 's', 'l'; 0 for
// none) and value of the result it gives for them: an int as given, 0.0,
// the invalid object, the empty string, the all-zero location.
struct FamilyCommandRow {
    FamilyCommandRow(std::int32_t command, std::vector<CommandArgument> arguments, std::size_t required, char result = 0,
               std::int32_t integer = 0)
        : command(command), arguments(std::move(arguments)), required(required), result(result), integer(integer)
    {
    }
    static FamilyCommandRow Float(std::int32_t command, std::vector<CommandArgument> arguments, std::size_t required)
    {
        return FamilyCommandRow(command, std::move(arguments), required, 'f');
    }
    static FamilyCommandRow Object(std::int32_t command, std::vector<CommandArgument> arguments, std::size_t required)
    {
        return FamilyCommandRow(command, std::move(arguments), required, 'o');
    }
    static FamilyCommandRow Text(std::int32_t command, std::vector<CommandArgument> arguments, std::size_t required)
    {
        return FamilyCommandRow(command, std::move(arguments), required, 's');
    }

    std::int32_t command = 0;
    std::vector<CommandArgument> arguments;
    std::size_t required = 0;
    char result = 0;
    std::int32_t integer = 0;
    float real = 0.0f;
    ObjectId object = kInvalidObjectId;
    std::string text;
};

class CommandFamilyFixture : public WorldCommandsFixture {
protected:
    void SetUp() override
    {
        WorldCommandsFixture::SetUp();
        SetServerClientLink(&m_familyLink);
    }

    // Calls each command with every argument count from its required ones
    // to all of them: each call succeeds, leaves only its result on the
    // stack and gives the row's value.
    void ExpectRowsBalanced(const std::vector<FamilyCommandRow>& rows)
    {
        for (const FamilyCommandRow& row : rows) {
            for (std::size_t count = row.required; count <= row.arguments.size(); ++count) {
                SCOPED_TRACE(testing::Message() << "command " << row.command << " with " << count);
                const std::vector<CommandArgument> passed(row.arguments.begin(),
                                                          row.arguments.begin() + static_cast<std::ptrdiff_t>(count));
                ASSERT_EQ(Call(row.command, passed), 0);
                ExpectResult(row);
                EXPECT_EQ(StackCount(), 0);
                Machine().GetInternal().GetStack().Clear();
            }
        }
    }

    float PopFloatResult()
    {
        float value = -12345.0f;
        EXPECT_EQ(Machine().PopFloat(value), 1);
        return value;
    }
    ObjectId PopObjectResult()
    {
        ObjectId value = 0x12345;
        EXPECT_EQ(Machine().PopObjectId(value), 1);
        return value;
    }
    std::string PopTextResult()
    {
        CExoText value("unset");
        EXPECT_EQ(Machine().PopText(value), 1);
        return value.GetChars();
    }
    CQVSLocation PopLocationResult()
    {
        void* structure = nullptr;
        EXPECT_EQ(Machine().PopStructure(ScriptVm::kStructureLocation, structure), 1);
        const std::unique_ptr<CQVSLocation> location(static_cast<CQVSLocation*>(structure));
        return location != nullptr ? *location : CQVSLocation();
    }

    CommandFamilyClientLink m_familyLink;

private:
    void ExpectResult(const FamilyCommandRow& row)
    {
        switch (row.result) {
        case 'i':
            EXPECT_EQ(PopIntResult(), row.integer);
            break;
        case 'f':
            EXPECT_EQ(PopFloatResult(), row.real);
            break;
        case 'o':
            EXPECT_EQ(PopObjectResult(), row.object);
            break;
        case 's':
            EXPECT_EQ(PopTextResult(), row.text);
            break;
        case 'l':
            EXPECT_TRUE(PopLocationResult().Equals(CQVSLocation()));
            break;
        default:
            break;
        }
    }
};
