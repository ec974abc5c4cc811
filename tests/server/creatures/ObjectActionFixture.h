// The item world with rules and a module, plus what the object action
// handlers ask of the client (animation lengths, sounds, barks) recorded by
// the link, and helpers that run a queue and read it back.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "server/combat/ItemFixture.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPlaceable.h"

class ObjectActionLink : public ItemClientLink {
public:
    float GetAnimationLength(ObjectId, std::int32_t animation) const override
    {
        const auto found = lengths.find(animation);
        return found != lengths.end() ? found->second : 0.0f;
    }
    void PlaySoundOneShot(const CExoText& name, std::int32_t) override { sounds.emplace_back(name.GetChars()); }
    void ShowBarkString(ObjectId, const CExoText& text) override { barks.emplace_back(text.GetChars()); }

    std::map<std::int32_t, float> lengths;
    std::vector<std::string> sounds;
    std::vector<std::string> barks;
};

class ObjectActionFixture : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        SetServerClientLink(&m_actionLink);
        m_server->GetFactionRegistry()->SetFactionCount(4);
    }

    void TearDown() override
    {
        SetServerClientLink(&m_itemLink);
        ItemFixture::TearDown();
    }

    // The world clock moved on by ms from the fixture's start.
    void At(std::uint32_t ms) { SetWorldTime(kDay, kTime + ms); }

    // One pass of the object's queue.
    static void Run(CQVSObject& object) { object.RunActionQueue(kDay, kTime, 0); }

    // The queued entries' types and groups, from the head.
    static std::vector<std::pair<std::int32_t, std::uint16_t>> Queue(const CQVSObject& object)
    {
        std::vector<std::pair<std::int32_t, std::uint16_t>> entries;
        for (const CQVSQueuedAction& entry : object.GetActionQueue()) {
            entries.emplace_back(entry.type, entry.groupId);
        }
        return entries;
    }

    static std::vector<std::int32_t> Types(const CQVSObject& object)
    {
        std::vector<std::int32_t> types;
        for (const CQVSQueuedAction& entry : object.GetActionQueue()) {
            types.push_back(entry.type);
        }
        return types;
    }

    ObjectActionLink m_actionLink;
};
