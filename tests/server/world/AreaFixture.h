// A started server with the stand-in client's player joined, the world
// clock held where the test puts it, and a client link that records the
// fades, input switches and movies the server asks of the client. Scripts
// the test writes are found by name; the started-scripts trace of the AI
// master shows which ran.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datatools/ScriptAssembler.h"
#include "resources/CResGFF.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/ServerCoreFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

class AreaClientLink : public CountingClientLink {
public:
    void StartFade(std::int32_t, const Vector&, float, float duration) override { fades.push_back(duration); }
    void SetInputActive(std::int32_t on, std::int32_t flush) override { inputs.push_back({on, flush}); }
    void QueueMovie(const CExoText& name) override { movies.emplace_back(name.GetChars()); }
    std::vector<ObjectId> GetPartyMemberIds() const override { return party; }

    std::vector<float> fades;
    std::vector<std::pair<std::int32_t, std::int32_t>> inputs;
    std::vector<std::string> movies;
    std::vector<ObjectId> party;
};

class AreaFixture : public ServerCoreFixture {
protected:
    static constexpr std::uint32_t kDay = 450400;
    static constexpr std::uint32_t kTime = 60000;

    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        SetServerClientLink(&m_areaLink);
        StartServer();
        JoinClient();
        SetWorldTime(kDay, kTime);
    }

    void TearDown() override
    {
        m_objects.clear();
        m_area.reset();
        SetServerClientLink(&m_link);
        ServerCoreFixture::TearDown();
    }

    void SetWorldTime(std::uint32_t day, std::uint32_t time)
    {
        CQVWorldClock& clock = *m_server->GetMainClock();
        clock.Freeze();
        clock.SetFrozenDayAndTime(day, time);
    }

    CQVSArea& MakeArea(const char* name = "")
    {
        m_area = std::make_unique<CQVSArea>(CResName(name), 0, kInvalidObjectId);
        return *m_area;
    }

    // An object of the test placed at x in the area (not attached).
    template <typename T>
    T& Make(float x)
    {
        auto object = std::make_unique<T>();
        object->SetPosition(Vector{x, 0.0f, 0.0f}, 0, 1);
        object->AssignArea(m_area.get());
        T& made = *object;
        m_objects.push_back(std::move(object));
        return made;
    }

    CQVSPlayer& Player() { return *Core().GetPlayers().front(); }
    CQVSAIMaster& AIMaster() { return *m_server->GetAIMaster(); }

    // Makes a script of the name that does nothing. The folder is indexed
    // again so that the new file is found.
    void AddScript(const std::string& name)
    {
        std::filesystem::create_directories(m_folder / "scripts");
        Write("scripts/" + name + ".zqp", DataTools::AssembleScript("RETURN"));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:scripts"));
    }

    // The feedback numbers the player received since the last call.
    std::vector<std::uint16_t> Feedback()
    {
        std::vector<std::uint16_t> numbers;
        for (const auto& message : m_client.Take(CQVSMessage::kMajorClientSideMessage)) {
            BodyReader body(message);
            numbers.push_back(body->ReadUInt16(16));
        }
        return numbers;
    }

    // Delivers the events due now.
    void RunDueEvents() { AIMaster().Update(); }

    // The queued events in delivery order, read back from their saved form:
    // each event's kind and, for script events, the script event's type.
    std::vector<std::pair<std::uint32_t, std::uint16_t>> QueuedEvents()
    {
        CResGFF file;
        CResGFFStruct root;
        EXPECT_TRUE(file.CreateEmpty(root, "IFO "));
        AIMaster().SaveEventQueue(file, root);
        std::vector<std::pair<std::uint32_t, std::uint16_t>> events;
        CResGFFList list;
        if (!file.ReadList(list, root, "EventQueue")) {
            return events;
        }
        for (std::uint32_t index = 0; index < file.GetListSize(list); ++index) {
            CResGFFStruct element;
            CResGFFStruct data;
            bool found = false;
            file.GetListItem(element, list, index);
            const std::uint32_t kind = file.ReadUInt32(element, "EventId", found, 0);
            std::uint16_t type = 0xFFFF;
            if (file.ReadStruct(data, element, "EventData")) {
                type = file.ReadUInt16(data, "EventType", found, 0xFFFF);
            }
            events.emplace_back(kind, type);
        }
        return events;
    }

    AreaClientLink m_areaLink;
    std::unique_ptr<CQVSArea> m_area;
    std::vector<std::unique_ptr<CQVSObject>> m_objects;
};
