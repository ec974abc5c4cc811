// A running server with the item tests' world, a client link that records
// what reaches the client's conversation panel, and conversations written as
// "DLG " files with condition scripts that pass or fail and scripts whose
// runs the started-scripts trace shows.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "datatools/DialogBuilder.h"
#include "resources/CResGFF.h"
#include "server/app/CQVSDialog.h"
#include "server/combat/ItemFixture.h"

// The client's copy of a server object, as far as a conversation asks.
class ShownObject : public CGameObject {
public:
    ShownObject() : CGameObject(kObjectTypeCreature, kInvalidObjectId) {}
};

class PanelLink : public ItemClientLink {
public:
    CGameObject* FindClientObject(ObjectId clientId, CGameObject*) override
    {
        if (absent.count(ClientToServerObjectId(clientId)) != 0) {
            return nullptr;
        }
        auto& shown = m_shown[clientId];
        if (!shown) {
            shown = std::make_unique<ShownObject>();
        }
        return shown.get();
    }
    void ShowConversationEntry(const ConversationEntryView& view) override { entries.push_back(view); }
    void ShowConversationReplies(const ConversationReplyListView& view) override { replyLists.push_back(view); }
    void ShowConversationError(const CExoText& text) override { errors.emplace_back(text.GetChars()); }
    void ShowBarkWithSound(ObjectId speaker, const CExoText& text, const CResName&) override
    {
        barks.emplace_back(speaker, text.GetChars());
    }
    void SetEquippedItemsHidden(ObjectId clientId, std::int32_t hidden) override
    {
        hiddenItems.emplace_back(clientId, hidden);
    }
    void SetConversationComputerMode(std::int32_t on, std::int32_t type) override { computerMode = {on, type}; }
    void AdjustConversationBusyCount(std::int32_t delta) override { busyCount += delta; }
    bool HasModuleSourceFlag(std::uint32_t flag) const override { return (moduleSourceFlags & flag) != 0; }
    void NoteMissingVoice() override { ++missingVoices; }

    std::set<ObjectId> absent;
    std::vector<ConversationEntryView> entries;
    std::vector<ConversationReplyListView> replyLists;
    std::vector<std::string> errors;
    std::vector<std::pair<ObjectId, std::string>> barks;
    std::vector<std::pair<ObjectId, std::int32_t>> hiddenItems;
    std::pair<std::int32_t, std::int32_t> computerMode{-1, -1};
    std::int32_t busyCount = 0;
    std::uint32_t moduleSourceFlags = 0;
    std::int32_t missingVoices = 0;

private:
    std::map<ObjectId, std::unique_ptr<ShownObject>> m_shown;
};

class DialogFixture : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        SetServerClientLink(&m_panel);
        std::filesystem::create_directories(m_folder / "dialogs");
        std::filesystem::create_directories(m_folder / "scripts");
        Script("dlg_pass", "CONSTANT int 1\nRETURN");
        Script("dlg_fail", "CONSTANT int 0\nRETURN");
    }

    void TearDown() override
    {
        m_dialogs.clear();
        m_objects.clear();
        SetServerClientLink(&m_itemLink);
        ItemFixture::TearDown();
    }

    // A script of the name with the code; "RETURN" leaves only its trace.
    void Script(const std::string& name, const std::string& code = "RETURN")
    {
        Write("scripts/" + name + ".zqp", DataTools::AssembleScript(code));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:scripts"));
    }

    // Writes the conversation under a fresh name (the resource manager
    // keeps what it read) and answers that name.
    std::string WriteDialog(const DataTools::DialogSpec& spec, std::string name = "")
    {
        if (name.empty()) {
            name = "dlg_test" + std::to_string(++m_written);
        }
        Write("dialogs/" + name + ".dlg", DataTools::BuildDialog(spec));
        EXPECT_TRUE(Manager().AddDirectorySource("ARC:dialogs"));
        return name;
    }

    // A conversation read from the written file; null when the load fails.
    CQVSDialog* Load(const DataTools::DialogSpec& spec, std::int32_t withReplies = 1, std::string name = "")
    {
        name = WriteDialog(spec, name);
        CResGFF file(2029, CExoText("DLG "), CResName(name.c_str()));
        auto dialog = std::make_unique<CQVSDialog>();
        if (!dialog->Load(file, withReplies)) {
            return nullptr;
        }
        m_dialogs.push_back(std::move(dialog));
        return m_dialogs.back().get();
    }

    std::string Started() const { return m_server->GetAIMaster()->GetStartedScripts().GetChars(); }
    void ClearStarted() { m_server->GetAIMaster()->ClearStartedScripts(); }

    static DataTools::DialogNodeSpec Line(const std::string& text, std::vector<DataTools::DialogLinkSpec> links = {})
    {
        DataTools::DialogNodeSpec node;
        node.text = text;
        node.links = std::move(links);
        return node;
    }

    // A creature of the tag placed at x, attached to the area.
    CQVSCreature& Standing(float x, const char* tag = "")
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        creature.tag = CExoText(tag);
        m_area->AttachObject(creature.GetId(), 0);
        return creature;
    }

    PanelLink m_panel;
    std::vector<std::unique_ptr<CQVSDialog>> m_dialogs;
    int m_written = 0;
};
