// What the server's conversation hands the client's conversation panel in
// the same process: an entry with everything it needs to be shown, and a
// reply list. Every object id in them is a client id.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "resources/CResName.h"

struct ConversationAnimationView {
    ObjectId participant = kInvalidObjectId;
    std::uint16_t animation = 0;
};

// The camera and fade fields entries and replies share.
struct ConversationShotView {
    std::uint32_t cameraAngle = 0;
    std::int32_t cameraId = -1;
    std::uint16_t cameraAnimation = 0;
    float cameraHeightOffset = 0.0f;
    float targetHeightOffset = 0.0f;
    float fieldOfView = -1.0f;
    std::uint32_t waitFlags = 0;
    std::uint8_t fadeType = 0;
    std::int32_t videoEffect = -1;
    Vector fadeColour{0.0f, 0.0f, 0.0f};
    float fadeDelay = 0.0f;
    float fadeLength = 0.0f;
    std::vector<ConversationAnimationView> animations;
};

struct ConversationEntryView {
    std::int32_t playerKey = 0;
    ObjectId owner = kInvalidObjectId;
    ObjectId speaker = kInvalidObjectId;
    ObjectId listener = kInvalidObjectId;
    ObjectId player = kInvalidObjectId;
    std::int32_t gender = 0;
    CExoText text;
    ConversationShotView shot;
    // 1 when the line has no voice to play.
    std::int32_t nonVoice = 1;
};

struct ConversationReplyView {
    CExoText text;
    // The reply's position among the entry's links; -1 for the empty reply
    // that ends a conversation.
    std::int32_t linkPosition = -1;
    ObjectId listener = kInvalidObjectId;
    ConversationShotView shot;
};

struct ConversationReplyListView {
    std::int32_t playerKey = 0;
    ObjectId player = kInvalidObjectId;
    std::int32_t gender = 0;
    std::vector<ConversationReplyView> replies;
    std::int32_t activeCount = 0;
    std::int32_t inactiveCount = 0;
    std::uint32_t entry = 0;
    std::int32_t ended = 0;
};

struct ConversationStuntsView {
    std::vector<ObjectId> participants;
    std::vector<CResName> models;
    CResName cameraModel;
    CResName ambientTrack;
};
