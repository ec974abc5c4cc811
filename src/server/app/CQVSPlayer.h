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

    // 0 not in the game, 1 entering, 2 in the game.
    std::uint8_t playerState = 0;
    // Set as the entering player's client reports the area built.
    std::int32_t enteredArea = 0;
    // When the player last had its object updates (real microseconds), and
    // the controlled object its client last heard of.
    std::uint64_t lastUpdateMicroseconds = 0;
    ObjectId announcedObject = kInvalidObjectId;
    // How the player's character reached the server: 1 uploaded by the
    // client, 3 and 4 kept by the server (4 from its vault).
    std::uint8_t characterKind = 0;
    // The player's entry in the creatures carried to the next module
    // ("TEMP:pifo"); -1 when its creature was not written.
    std::int32_t playerListIndex = -1;
    // The character file of a character the server keeps; false while the
    // server keeps no character files.
    bool SaveCharacter();
    // The character sent back to the client that uploaded it; false while
    // the protocol has no character download.
    bool SendCharacterFile();

private:
    ObjectId m_controlled = kInvalidObjectId;
};
