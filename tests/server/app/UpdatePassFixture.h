// The world of the object update tests: the item tests' world with the
// player in the game, its creature a player character in the area that
// perceives 20 units around it, and the bodies of the update messages a
// pass sends.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/combat/ItemFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"

class UpdatePassFixture : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        Player().playerState = 2;
        CQVSCreature& hero = Hero();
        hero.perceptionRanges = {20.0f, 20.0f};
        // The faction of the objects the tests make: none is hostile.
        hero.GetStatistics().FactionID = 0;
        Attach(hero);
    }

    template <typename T>
    T& Place(float x, float y = 0.0f)
    {
        T& object = Make<T>(x);
        object.SetPosition(Vector{x, y, 0.0f}, 0, 1);
        Attach(object);
        return object;
    }

    void Attach(CQVSObject& object) { ASSERT_EQ(m_area->AttachObject(object.GetId(), 0), 1); }

    // The bodies of the update messages one pass sent.
    std::vector<std::vector<std::uint8_t>> Pass(bool* result = nullptr)
    {
        const bool sent = Core().GetMessageObject()->SendGameObjUpdate(Player());
        if (result != nullptr) {
            *result = sent;
        }
        std::vector<std::vector<std::uint8_t>> bodies;
        for (auto& message : m_client.Take(CQVSMessage::kMajorGameObject)) {
            EXPECT_EQ(message.minor, CQVSMessage::kGameObjectUpdate);
            bodies.push_back(std::move(message.body));
        }
        return bodies;
    }

    // Whether the bytes occur in the body, and where.
    static std::ptrdiff_t Find(const std::vector<std::uint8_t>& body, const std::vector<std::uint8_t>& part)
    {
        const auto at = std::search(body.begin(), body.end(), part.begin(), part.end());
        return at == body.end() ? -1 : at - body.begin();
    }
};
