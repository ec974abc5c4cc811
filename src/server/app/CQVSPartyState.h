// The party and campaign state of one game, held by the server core for its
// whole life: the party's companions, credits and campaign values, and the
// quest journal, which it makes on first use.
#pragma once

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

private:
    std::unique_ptr<CQVSQuestJournal> m_journal;
};

// The quest journal of the running server's party; null without a server.
CQVSQuestJournal* GetServerJournal();
