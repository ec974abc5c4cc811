// A conversation as its owner runs it: read from a "DLG " file, started for
// an owner, run node by node, with replies, participants, one-liners and
// the scripts of its lines. The object that owns a conversation keeps one
// and drives it line by line; the operations are virtual so that the
// owner's side can be run against a small stand-in.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "resources/CResName.h"

class CResGFF;

class CQVSDialog {
public:
    // RunEntry's outcome while the node waits for something.
    static constexpr std::int32_t kOutcomeWaiting = 10;

    // One participant: the player's creature, the object it talks to, and
    // the creature's gender code.
    struct Participant {
        ObjectId playerCreature = kInvalidObjectId;
        ObjectId partner = kInvalidObjectId;
        std::int32_t gender = 0;
    };

    // A one-liner picked for an owner: its text, sound and script.
    struct OneLiner {
        CExoText text;
        CResName sound;
        CResName script;
        std::int32_t entry = -1;
    };

    CQVSDialog() = default;
    virtual ~CQVSDialog() = default;
    CQVSDialog(const CQVSDialog&) = delete;
    CQVSDialog& operator=(const CQVSDialog&) = delete;

    // Reads the conversation from a loaded "DLG " file; false when it is
    // none.
    virtual bool Load(const CResGFF& file);
    // Starts it for the owner; value is what the starter passed.
    virtual void SetOwner(ObjectId owner, std::int32_t value);
    // The node the conversation begins with; -1 when none applies.
    virtual std::int32_t GetStartingEntry();
    // Runs the node: 0 when the conversation ended, else 1 with the outcome
    // (kOutcomeWaiting while it waits).
    virtual std::int32_t RunEntry(std::int32_t index, std::int32_t& outcome);
    // Continues past the current node to its replies: 0 when it ended.
    virtual std::int32_t CollectReplies();
    // The player's reply: 0 when the conversation ends with it.
    virtual std::int32_t SelectReply(std::int32_t reply);
    // Keeps its state current, once a frame.
    virtual void Refresh() {}
    // Drops the participant: 0 when it cannot.
    virtual std::int32_t RemoveParticipant(ObjectId participant);
    // Ends the conversation for the owner, running its end script.
    virtual void RunEndScript(ObjectId owner);
    // A one-liner for the owner; false when the conversation has none.
    virtual bool GetOneLiner(ObjectId owner, OneLiner& line);
    // Runs the script of a line with the owner as self.
    virtual void RunLineScript(const OneLiner& line, ObjectId owner);

    std::vector<Participant> participants;
    ObjectId currentSpeaker = kInvalidObjectId;
    ObjectId owner = kInvalidObjectId;
    std::int32_t startValue = 0;
    // Whether the player may cut a line short.
    std::int32_t skippable = 1;
    // Ends the conversation once the speech ends.
    std::int32_t stopWhenSpeechEnds = 0;
};
