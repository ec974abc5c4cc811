// The item tests' world: a started server with the stand-in client's player
// joined, rules whose base item table has the rows the tests need, a running
// module, and a client link that records status-summary events and answers
// the infinite-uses switch. Items the test makes are deleted at the end
// unless something took them over; queued script events and the messages
// the player received are read back as plain records.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "datatools/GffBuilder.h"
#include "datatools/RuleTableSet.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CScriptEventData.h"
#include "server/world/AreaFixture.h"
#include "server/world/CQVSPlaceable.h"
#include "support/ScopedRules.h"

class ItemClientLink : public AreaClientLink {
public:
    void AddStatusSummaryEvent(std::int32_t type, std::int32_t value) override
    {
        statusEvents.emplace_back(type, value);
    }
    bool IsInfiniteUsesOn() const override { return infiniteUses; }
    void SetPartyMemberStatusStrRef(ObjectId clientId, std::int32_t stringRef) override
    {
        memberStatuses.emplace_back(clientId, stringRef);
    }

    std::vector<std::pair<std::int32_t, std::int32_t>> statusEvents;
    std::vector<std::pair<ObjectId, std::int32_t>> memberStatuses;
    bool infiniteUses = false;
};

// A queued script event as the tests compare it.
struct PostedEvent {
    ObjectId caller = kInvalidObjectId;
    ObjectId target = kInvalidObjectId;
    std::uint16_t type = 0;
    ObjectId object0 = kInvalidObjectId;
    ObjectId object1 = kInvalidObjectId;
    std::int32_t int0 = 0;

    bool operator==(const PostedEvent&) const = default;
};

class ItemFixture : public AreaFixture {
protected:
    // Base item rows beyond those of the shared rule set.
    static constexpr std::int32_t kVest = 2;
    static constexpr std::int32_t kMedpack = 3;
    static constexpr std::int32_t kSatchel = 4;
    static constexpr std::int32_t kCredits = 5;
    static constexpr std::int32_t kGrenade = 6;
    static constexpr std::int32_t kArmour = 7;
    static constexpr std::int32_t kCard = 8;

    void SetUp() override
    {
        AreaFixture::SetUp();
        SetServerClientLink(&m_itemLink);
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& items = set.tables["baseitems"].table;
        DataTools::SetCells(items, kSatchel,
                            {{"label", "satchel"}, {"Container", "1"}, {"Stacking", "1"}, {"TenthLBS", "10"},
                             {"ItemClass", "i_satchel"}, {"ItemType", "30"}});
        DataTools::SetCells(items, kCredits, {{"label", "credits"}, {"Stacking", "50000"}, {"ItemType", "23"}});
        DataTools::SetCells(items, kGrenade,
                            {{"label", "grenade"}, {"Stacking", "10"}, {"TenthLBS", "3"}, {"ItemType", "25"},
                             {"ItemClass", "w_grenade"}});
        DataTools::SetCells(items, kArmour,
                            {{"label", "plate"}, {"ModelType", "1"}, {"BaseAC", "4"}, {"BodyVar", "C"},
                             {"ItemClass", "a_plate"}, {"Stacking", "1"}, {"TenthLBS", "150"}});
        DataTools::SetCells(items, kCard, {{"label", "card"}, {"Stacking", "100"}, {"ItemType", "42"}});
        DataTools::TwoDATable& values = set.tables["itemvalue"].table;
        DataTools::SetCells(values, 0, {{"MAXSINGLEITEMVALUE", "100"}});
        DataTools::SetCells(values, 1, {{"MAXSINGLEITEMVALUE", "500"}});
        DataTools::SetCells(values, 2, {{"MAXSINGLEITEMVALUE", "1000"}});
        AddRules(set);
        std::filesystem::create_directories(m_folder / "rules");
        Zel::Test::WriteRuleTables(m_folder / "rules", set);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        Core().module = std::make_unique<CQVSModule>();
        MakeArea();
        m_client.received.clear();
    }

    // Further rows a test's rules need, added before they are written.
    virtual void AddRules(DataTools::RuleTableSet&) {}

    void TearDown() override
    {
        // Creatures and placeables take their items with them; loose items
        // (and the contents of loose containers) go next.
        m_objects.clear();
        for (const ObjectId id : m_made) {
            CQVSItem* const item = m_server->FindItem(id);
            if (item != nullptr && m_server->FindGameObject(item->possessor) == nullptr) {
                delete item;
            }
        }
        m_rules.reset();
        ItemFixture::ClearEvents();
        AreaFixture::TearDown();
    }

    // A new item of the base item, kept until the test ends unless taken.
    CQVSItem* NewItem(std::int32_t baseItem, std::int32_t stack = 1)
    {
        auto* const item = new CQVSItem();
        item->baseItem = baseItem;
        item->stackSize = stack;
        Track(item);
        if (baseItem == kSatchel) {
            // A container gets its repository as its base item is read.
            ReadFields(*item, {DataTools::GffField::Int32("BaseItem", kSatchel)});
        }
        return item;
    }

    void Track(const CQVSItem* item) { m_made.push_back(item->GetId()); }

    // Reads a struct of the fields into the item.
    void ReadFields(CQVSItem& item, std::vector<DataTools::GffField> fields)
    {
        DataTools::GffStruct root;
        root.fields = std::move(fields);
        // A fresh name each time: the resource manager keeps what it read.
        const std::string name = "it_fields" + std::to_string(++m_templates);
        WriteTemplate(name, root);
        ASSERT_EQ(item.ReadTemplate(CResName(name.c_str())), 1);
    }

    // Writes a "UTI " template into the served folder.
    void WriteTemplate(const std::string& name, const DataTools::GffStruct& root)
    {
        std::filesystem::create_directories(m_folder / "items");
        Write("items/" + name + ".uti", DataTools::BuildGff("UTI ", root));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:items"));
    }

    static DataTools::GffStruct Property(std::uint16_t kind, std::uint16_t costValue)
    {
        DataTools::GffStruct element;
        element.id = 0;
        element.fields = {DataTools::GffField::UInt16("PropertyName", kind),
                          DataTools::GffField::UInt16("CostValue", costValue)};
        return element;
    }

    // A use property of kind 10 paid for by the cost value, usable.
    static CQVItemPropertyEntry UseProperty(std::uint16_t costValue)
    {
        CQVItemPropertyEntry entry;
        entry.kind = CQVItemPropertyEntry::kKindUse;
        entry.costValue = costValue;
        entry.usable = 1;
        entry.usesPerDay = CQVItemPropertyEntry::kUnset;
        entry.upgradeSlot = CQVItemPropertyEntry::kUnset;
        return entry;
    }

    // The player's creature, a player character.
    CQVSCreature& Hero()
    {
        if (m_hero == nullptr) {
            m_hero = &Make<CQVSCreature>(1.0f);
            m_hero->SetPlayerCharacter(1);
            m_hero->playerControlled = 1;
            Player().SetControlledCreature(m_hero->GetId());
        }
        return *m_hero;
    }

    // The script events queued so far, in delivery order.
    std::vector<PostedEvent> ScriptEvents() const
    {
        std::vector<PostedEvent> posted;
        for (const CQVSEvent* event : m_server->GetAIMaster()->GetQueuedEvents()) {
            if (event->kind != kEventSignalEvent) {
                continue;
            }
            const auto* const data = static_cast<const CScriptEventData*>(event->GetData());
            posted.push_back({event->caller, event->target, data->eventType, data->GetObjectId(0),
                              data->GetObjectId(1), data->GetInt(0)});
        }
        return posted;
    }

    std::vector<std::uint32_t> EventKindsFor(ObjectId target) const
    {
        std::vector<std::uint32_t> kinds;
        for (const CQVSEvent* event : m_server->GetAIMaster()->GetQueuedEvents()) {
            if (event->target == target) {
                kinds.push_back(event->kind);
            }
        }
        return kinds;
    }

    void ClearEvents() { m_server->GetAIMaster()->ClearEventQueue(); }

    ObjectId ModuleId() const { return m_server->GetModule()->GetId(); }

    ItemClientLink m_itemLink;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::vector<ObjectId> m_made;
    CQVSCreature* m_hero = nullptr;
    int m_templates = 0;
};
