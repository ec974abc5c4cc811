// The client item tests' world: the item tests' server with its rules, the
// icons and models of some variations only, and a client whose message
// object reads the bytes the server's writers make, positioned on a body the
// way the object update stream hands its records over.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCAreaDescription.h"
#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "datatools/BinaryModelWriter.h"
#include "game/CGameObjectTable.h"
#include "render/models/ModelTestSupport.h"
#include "server/app/CQVSMessage.h"
#include "server/app/WrittenBody.h"
#include "server/combat/ItemFixture.h"

class ClientItemsFixture : public ItemFixture {
protected:
    // A row whose item class is no resource name, and one whose default
    // icon and model exist nowhere.
    static constexpr std::int32_t kBadClass = 10;
    static constexpr std::int32_t kUnknownBaseItem = 400;
    static constexpr const char* kWorldModel = "w_grenade_002";

    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::TwoDATable& items = set.tables["baseitems"].table;
        DataTools::SetCells(items, kArmour, {{"ItemType", "33"}});
        DataTools::SetCells(items, kGrenade,
                            {{"DefaultIcon", "iw_default"}, {"DefaultModel", "w_default"}, {"PartEnvMap", "1"}});
        DataTools::SetCells(items, kVest, {{"DefaultIcon", "ia_nowhere"}, {"DefaultModel", "a_nowhere"}});
        DataTools::SetCells(items, kBadClass,
                            {{"label", "odd"}, {"ItemClass", "..\\w_grenade"}, {"DefaultIcon", "iw_default"},
                             {"DefaultModel", "w_default"}});
    }

    void SetUp() override
    {
        ItemFixture::SetUp();
        // Icons and models of some variations only.
        for (const char* icon : {"iw_grenade_002.tga", "iw_default.tpc", "ia_vest_f_001.tga"}) {
            Write(std::string("art/") + icon, "icon");
        }
        for (const char* model : {"a_vest_f_001", "w_default"}) {
            Write(std::string("art/") + model + ".mdl", "model");
        }
        const DataTools::BinaryModelFiles cube = DataTools::WriteBinaryModel(DataTools::CubeModel(kWorldModel));
        Write(std::string("art/") + kWorldModel + ".mdl", cube.mdl);
        Write(std::string("art/") + kWorldModel + ".mdx", cube.mdx);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:art"));
        m_app = std::make_unique<CClientExoApp>();
        m_message = std::make_unique<CQVCMessage>(*m_app);
    }

    void TearDown() override
    {
        m_message.reset();
        m_app.reset();
        ModelTest::Release(FindCachedModel(kWorldModel));
        ItemFixture::TearDown();
    }

    // The current area the client shows, with a scene.
    CQVCArea& ShowArea()
    {
        m_app->GetCore()->clientModule = std::make_unique<CQVCModule>();
        m_app->GetCore()->loadedModule = m_app->GetCore()->clientModule.get();
        auto area = std::make_unique<CQVCArea>();
        area->SetObjectTable(m_app->GetObjectTable());
        CQVCAreaDescription description;
        description.area = 0x80000100u;
        area->LoadFromDescription(description);
        m_app->GetCore()->clientModule->SetArea(std::move(area));
        return *m_app->GetModule()->GetArea();
    }

    // Positions the client's reader on the body; the bytes stay the test's.
    void Read(const std::string& body)
    {
        m_body = body;
        m_message->BeginRead(reinterpret_cast<const std::uint8_t*>(m_body.data()),
                             static_cast<std::uint32_t>(m_body.size()), 0, 0);
    }
    bool ReadToEnd() const { return m_message->GetReadPosition() == m_body.size(); }

    // The add record's tail for the item, as the server writes it.
    std::string AddTail(const CQVSItem& item)
    {
        return WrittenBody(Player().GetPlayerId(), [&](CQVSMessage& m) {
            m.WriteObjectId(item.GetId());
            m.WriteItemHead(item);
            m.WriteItemDetail(item, &Hero());
        });
    }

    static ObjectId ClientId(const CQVSItem& item) { return CClientExoApp::ServerToClientObjectId(item.GetId()); }

    CQVCItem* ClientItem(const CQVSItem& item) const { return m_app->GetItemById(ClientId(item)); }

    // A client creature under the id, filed in the client's table.
    CQVCCreature& ClientCreature(ObjectId id)
    {
        auto creature = std::make_unique<CQVCCreature>();
        creature->SetObjectId(id);
        EXPECT_TRUE(creature->AddToObjectTable(*m_app->GetObjectTable()));
        return *creature.release();
    }

    static CExoLocText Named(const char* name)
    {
        CExoLocText text;
        text.SetString(0, CExoText(name), 0);
        return text;
    }

    std::unique_ptr<CClientExoApp> m_app;
    std::unique_ptr<CQVCMessage> m_message;
    std::string m_body;
};

