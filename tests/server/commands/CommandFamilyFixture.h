// The world of the party, globals, travel, game-flow and sound command
// tests: the engine-command world, with its command-table check, and a
// client link that keeps a real party formation and records what the
// commands ask of the client.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CommandTable.h"
#include "game/CQVParty.h"

// Stands in for the client on the server's side. Requests are appended to public lists in the
// order they arrive, and the queries answer from public fields that a test sets beforehand, so a
// test can both steer a command and read back what it asked for.
class CommandFamilyClientLink : public ItemClientLink {
public:
    std::vector<ObjectId> GetPartyMemberIds() const override
    {
        std::vector<ObjectId> ids;
        for (std::int32_t index = 0; index < formation.GetMemberCount(); ++index) {
            // The formation holds client ids, while callers of this method get server ids, in the
            // formation's member order.
            ids.push_back(ClientToServerObjectId(formation.GetMemberId(index)));
        }
        return ids;
    }
    // Hands out the link's own formation, so a change made through this pointer shows in the next
    // GetPartyMemberIds. The link keeps ownership.
    CQVParty* GetClientParty() override { return &formation; }
    void SetPartyMember(ObjectId clientId, std::int32_t flag) override
    {
        // Only flag 0 changes the formation. Any other flag is just recorded, so a test that needs
        // the member present must add it to the formation itself.
        if (flag == 0) {
            formation.RemoveMember(clientId);
        }
        partyChanges.emplace_back(clientId, flag);
    }
    void SetScreenEffect(std::int32_t row) override { screenEffects.push_back(row); }
    void StartCardGame(std::int32_t deckRow, const CExoText& endScript, std::int32_t wager, std::int32_t tutorial,
                       ObjectId opponent) override
    {
        cardGames.push_back({deckRow, endScript.GetChars(), wager, tutorial, opponent});
    }
    // Clearing goes into the same list as setting, which keeps their order: setting row 3 and then
    // clearing leaves 3, -1000.
    void ClearScreenEffect() override { screenEffects.push_back(kCleared); }
    void ShowGalaxyMap(std::int32_t planet) override { galaxyMaps.push_back(planet); }
    void ShowEndGameCredits(std::int32_t showCredits, const CExoText& text) override
    {
        endCredits.emplace_back(showCredits, text.GetChars());
    }
    // Follows from the record: one ShowEndGameCredits call is enough to give 1, even a call whose
    // showCredits is 0.
    std::int32_t GetEndGameStarted() const override { return endCredits.empty() ? 0 : 1; }
    void GetCardGameResult(std::int32_t& won, std::int32_t& wager) const override
    {
        won = cardGameWon;
        // The wager given back is 0 whatever StartCardGame was told; only the won value can be set
        // by a test.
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
        // The id is kept as it was passed, without conversion, so expectations for the sound lists
        // must be written with client ids.
        fadeOuts.emplace_back(clientId, milliseconds);
    }
    void SetSoundObjectVolume(ObjectId clientId, std::int32_t volume) override
    {
        volumes.emplace_back(clientId, volume);
    }
    void SetSoundObjectPitch(ObjectId clientId, float pitch) override { pitches.emplace_back(clientId, pitch); }
    void ShowStore(ObjectId store, ObjectId customer) override { storesShown.emplace_back(store, customer); }
    void ShowPartySelection(const CExoText& script, std::int32_t first, std::int32_t second) override
    {
        partySelections.push_back({script.GetChars(), first, second});
    }

    // Negative, so it can't be mistaken for a row counted from 0.
    static constexpr std::int32_t kCleared = -1000;
    struct PartySelection {
        std::string script;
        std::int32_t first;
        std::int32_t second;
        bool operator==(const PartySelection&) const = default;
    };
    struct MenuReturn {
        std::int32_t pending;
        std::int32_t showClosing;
        float delay;
        // Lets a test compare a whole list of records at once. The delay is compared exactly, with
        // no tolerance for rounding.
        bool operator==(const MenuReturn&) const = default;
    };

    CQVParty formation;
    std::vector<std::pair<ObjectId, std::int32_t>> partyChanges;
    std::vector<std::int32_t> screenEffects;
    std::vector<std::int32_t> galaxyMaps;
    std::vector<std::pair<std::int32_t, std::string>> endCredits;
    struct CardGame {
        std::int32_t deckRow;
        std::string endScript;
        std::int32_t wager;
        std::int32_t tutorial;
        ObjectId opponent;
        bool operator==(const CardGame&) const = default;
    };
    std::vector<CardGame> cardGames;
    std::vector<MenuReturn> menuReturns;
    std::vector<std::pair<ObjectId, std::int32_t>> fadeOuts;
    std::vector<std::pair<ObjectId, std::int32_t>> volumes;
    std::vector<std::pair<ObjectId, float>> pitches;
    std::vector<std::pair<ObjectId, ObjectId>> storesShown;
    std::vector<PartySelection> partySelections;
    // From here on are mostly the answers the queries give; a test sets them before it calls the
    // command. The count of cancelled leader restores is the exception, being written by the link.
    std::int32_t cardGameWon = 0;
    std::int32_t cheatFlag = 0;
    std::int32_t leaderRestoresCancelled = 0;
    std::int32_t difficultyOption = -1;
    bool director = false;
    bool conversationPending = false;
    bool fadeDeferred = false;
};

class CommandFamilyFixture : public CommandCasesFixture {
protected:
    void SetUp() override
    {
        CommandCasesFixture::SetUp();
        // Comes after the base set-up so that this link is the one in place when the test body
        // starts, whatever the base has set.
        SetServerClientLink(&m_familyLink);
    }

    // The server is given only this object's address, so it has to outlive the test body, which a
    // fixture member does. Each test gets a new fixture, so the records start empty.
    CommandFamilyClientLink m_familyLink;
};
