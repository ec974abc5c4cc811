// A connected player's record on the server: its player id, the object it
// controls and what its client still has to learn of the quest journal.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "server/app/CQVSClient.h"
#include "server/app/CQVSJournalSync.h"

class CQVSPlayer : public CQVSClient {
public:
    explicit CQVSPlayer(std::uint32_t playerId) : CQVSClient(playerId) {}

    CQVSPlayer* AsPlayer() override { return this; }

    ObjectId GetControlledObject() const { return m_controlled; }
    // Taking control of another creature makes the next journal sync send
    // the whole journal.
    void SetControlledCreature(ObjectId creature);

    // The loading screen (a "LoadScreens" row) and name shown on the
    // player's next area transition; 0 and empty leave the area's own.
    void SetAreaTransitionScreen(std::uint16_t loadScreenId, const CExoText& name)
    {
        transitionLoadScreenId = loadScreenId;
        transitionScreenName = name;
    }
    std::uint16_t transitionLoadScreenId = 0;
    CExoText transitionScreenName;

    CQVSJournalSync journalSync;
    // The game's first player: when it leaves, the server shuts down.
    std::uint8_t primaryPlayer = 0;
    // The container whose inventory screen the player has open; invalid
    // when none.
    ObjectId openInventoryId = kInvalidObjectId;

private:
    ObjectId m_controlled = kInvalidObjectId;
};
