// The party and campaign state of one game, held by the server core for its
// whole life: the party's companions, credits and campaign values, and the
// quest journal, which it makes on first use.
#pragma once

#include <cstdint>
#include <memory>

class CQVSQuestJournal;

class CQVSPartyState {
public:
    CQVSPartyState();
    ~CQVSPartyState();
    CQVSPartyState(const CQVSPartyState&) = delete;
    CQVSPartyState& operator=(const CQVSPartyState&) = delete;

    // The journal, made empty on first use.
    CQVSQuestJournal& GetQuestJournal();
    // Forgets the journal; the next use makes an empty one.
    void Reset();

    // The party's follow state ("PT_FOLLOWSTATE"); resetting makes it 0.
    std::int32_t GetFollowState() const { return m_followState; }
    void SetFollowState(std::int32_t state) { m_followState = state; }
    void ResetFollowState(std::int32_t) { m_followState = 0; }
    // Switches stealth off for the player's creature and the party.
    void ClearPartyStealth(std::int32_t);
    // Experience for the party: the player's creature's share is kept with
    // the party's total until creatures keep their own.
    void AwardPartyExperience(std::uint32_t amount, std::int32_t notify);
    std::uint64_t GetAwardedExperience() const { return m_awardedExperience; }

    // "PT_CONTROLLED_NPC": the party slot whose companion the player
    // steers; -1 while the player steers its own character.
    std::int32_t GetControlledNPC() const { return m_controlledNpc; }
    void SetControlledNPC(std::int32_t slot) { m_controlledNpc = slot; }

private:
    std::unique_ptr<CQVSQuestJournal> m_journal;
    std::int32_t m_followState = 0;
    std::uint64_t m_awardedExperience = 0;
    std::int32_t m_controlledNpc = -1;
};

// The quest journal of the running server's party; null without a server.
CQVSQuestJournal* GetServerJournal();
