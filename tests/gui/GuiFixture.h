// What the GUI library's tests share: a base system with a hand-driven
// clock, a resource folder the tests write layouts into, a client with its
// options (the director reads tooltips and fonts there) and the director on
// a 1024 x 768 screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiLayoutBuilder.h"
#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiNavigable.h"
#include "gui/CQVGuiPanel.h"
#include "gui/ingame/CQVGuiToolTipPanel.h"
#include "platform/EntryState.h"
#include "platform/WinRuntime.h"
#include "resources/CExoResourceManager.h"
#include "support/ManualTimeSource.h"

namespace Zel::Test {

// A panel that records the events its focused control passes on and how
// often it was activated; tests bind its handler to their controls.
class RecordingPanel : public CQVGuiPanel {
public:
    using CQVGuiPanel::CQVGuiPanel;

    void OnActivate() override
    {
        ++activations;
        CQVGuiPanel::OnActivate();
    }
    void HandleInputEvent(std::int32_t event, bool pressed) override
    {
        events.push_back({event, pressed});
        CQVGuiPanel::HandleInputEvent(event, pressed);
    }
    // Bound to controls: records which control sent which event.
    void OnControlEvent(CQVGuiControl* control)
    {
        handled.push_back({control, static_cast<std::int32_t>(control->GetLastEvent()), control->GetLastPressed()});
    }

    struct Event {
        std::int32_t event;
        bool pressed;
        bool operator==(const Event&) const = default;
    };
    struct Handled {
        CQVGuiControl* control;
        std::int32_t event;
        bool pressed;
        bool operator==(const Handled&) const = default;
    };
    int activations = 0;
    std::vector<Event> events;
    std::vector<Handled> handled;
};

// The GUI director, keeping each GUI sound it is asked to play.
class SoundRecordingDirector : public CQVGuiDirector {
public:
    using CQVGuiDirector::CQVGuiDirector;
    void PlayGuiSound(std::int32_t index) override
    {
        sounds.push_back(index);
        CQVGuiDirector::PlayGuiSound(index);
    }
    std::vector<std::int32_t> TakeSounds() { return std::exchange(sounds, {}); }

    std::vector<std::int32_t> sounds;
};

class GuiFixture : public testing::Test {
protected:
    static constexpr const char* kAlias = "GUITEST";
    static constexpr const char* kFolderName = "{kApplicationSupportFolderType}\\guitest";
    static constexpr std::int64_t kResourceBudget = 4 * 1024 * 1024;

    void SetUp() override
    {
        SetExoSystem(&m_system);
        m_system.GetClock().SetTimeSource(m_time);
        char path[kMaxPathBuffer];
        ASSERT_TRUE(TranslateWindowsPathChecked(kFolderName, path, sizeof(path)));
        m_folder = path;
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_system.GetPathAliases().AddAlias(kAlias, kFolderName);
        m_resources = std::make_unique<CExoResourceManager>(kResourceBudget);
        SetExoResourceManager(m_resources.get());
        m_client.GetCore()->options = std::make_unique<CQVClientOptions>();
        m_director = std::make_unique<CQVGuiDirector>(&m_client);
        m_director->SetScreenSize(1024, 768);
        m_savedEntry = GetEntryState();
        GetEntryState().screenWidth = 1024;
        GetEntryState().screenHeight = 768;
    }

    void TearDown() override
    {
        GetEntryState().screenWidth = m_savedEntry.screenWidth;
        GetEntryState().screenHeight = m_savedEntry.screenHeight;
        m_director.reset();
        SetExoResourceManager(nullptr);
        m_resources.reset();
        std::filesystem::remove_all(m_folder);
        SetExoSystem(nullptr);
    }

    // Writes the layout under the name and serves the folder again.
    void AddLayout(const std::string& name, const DataTools::GuiPanelLayout& layout)
    {
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / (name + ".gui"), DataTools::BuildGuiLayout(layout), &error))
            << error;
        ASSERT_TRUE(m_resources->AddDirectorySource(CExoText(kAlias) + CExoText(":")));
    }

    CQVClientOptions& Options() { return *m_client.GetCore()->options; }
    // The text the director gave its tooltip.
    const CExoText& TooltipText() const
    {
        return m_director->GetTooltipPanel()->GetLabel().GetText().GetStyle().GetText();
    }
    void EnableTooltips() { Options().gameFlags |= CQVClientOptions::kEnableTooltipsBit; }

    // A positioned panel at the rectangle, with the controls added in order.
    std::unique_ptr<RecordingPanel> MakePanel(const CQVGuiExtent& extent)
    {
        auto panel = std::make_unique<RecordingPanel>(m_director.get());
        panel->SetExtent(extent);
        panel->AddFlags(CQVGuiPanelFlags::kPositioned);
        return panel;
    }

    CExoSystem m_system;
    ManualTimeSource m_time;
    std::filesystem::path m_folder;
    std::unique_ptr<CExoResourceManager> m_resources;
    CClientExoApp m_client;
    std::unique_ptr<CQVGuiDirector> m_director;
    EntryState m_savedEntry;
};

// A recording panel listed with the director at (100, 100), 400 x 300,
// and the controls the test places on it.
class ListedPanelFixture : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_panel = MakePanel({100, 100, 400, 300});
        m_director->AddPanel(m_panel.get(), 0, false);
    }
    void TearDown() override
    {
        m_controls.clear();
        m_director->RemovePanel(m_panel.get());
        m_panel.reset();
        GuiFixture::TearDown();
    }

    std::vector<std::unique_ptr<CQVGuiControl>> m_controls;
    std::unique_ptr<RecordingPanel> m_panel;
};

// A control of the given kind placed on a panel at a rectangle.
template <typename Control>
Control& Place(std::vector<std::unique_ptr<CQVGuiControl>>& owned, CQVGuiPanel& panel, const CQVGuiExtent& extent)
{
    auto control = std::make_unique<Control>();
    Control& placed = *control;
    placed.SetExtent(extent);
    panel.AddControl(&placed);
    owned.push_back(std::move(control));
    return placed;
}

} // namespace Zel::Test
