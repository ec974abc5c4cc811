// What the graphics option screens' tests share: the front end's fixture
// with the three layouts, the screens' strings, a renderer that keeps the
// gamma it is given, display modes of the test's own, and the renderer's
// switches, the entry's state and the settings file put back afterwards.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrontEndFixture.h"
#include "datatools/GuiOptionPanelsData.h"
#include "exobase/CExoSettingsFile.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "platform/EntryState.h"
#include "platform/WinRuntime.h"
#include "platform/win32/DisplaySettings.h"
#include "render/CVorpen.h"
#include "render/device/CVorInternalGL.h"
#include "render/device/GLRender.h"

namespace Zel::Test {

class GraphicsOptionsFixture : public FrontEndFixture {
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        AddLayout("optgraphics", DataTools::OptionsGraphicsLayout());
        AddLayout("optresolution", DataTools::OptionsResolutionLayout());
        AddLayout("optgraphicsadv", DataTools::OptionsGraphicsAdvancedLayout());
        DataTools::TlkFileSpec talk;
        DataTools::AddOptionPanelStrings(talk);
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "graphics.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(m_graphicsTalk.OpenFile(CExoText(kAlias) + CExoText(":graphics"), 0));
        SetTlkTable(&m_graphicsTalk);
        m_entry = GetEntryState();
        m_savedMask = GLRender::GetCapabilityMask();
        m_savedRenderer = GetVorpen();
        SetVorpen(&m_renderer);
        char path[kMaxPathBuffer];
        ASSERT_TRUE(TranslateWindowsPathChecked(kSettingsFileName, path, sizeof(path)));
        m_settingsPath = path;
        RemoveSettings();
    }

    void TearDown() override
    {
        for (CQVGuiPanel* panel : std::vector<CQVGuiPanel*>(m_director->GetPanels()))
            if (panel != &m_director->GetMessageBox())
                m_director->DeletePanel(panel, false);
        RemoveSettings();
        SetVorpen(m_savedRenderer);
        SetDisplayModeList(nullptr);
        GLRender::SetCapabilityMaskForTest(m_savedMask);
        GLRender::ResetRenderOptionsForTest();
        GetEntryState() = m_entry;
        FrontEndFixture::TearDown();
    }

    void RemoveSettings()
    {
        std::filesystem::remove_all(m_settingsPath);
        std::filesystem::remove_all(m_settingsPath.string() + ".tmp");
    }

    // "texpacks" of the rows, served from the test's folder.
    void AddTexturePacks(std::int32_t rows)
    {
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "texpacks.2da",
                                             DataTools::BuildTextTwoDA(DataTools::TexturePacksTable(rows)), &error))
            << error;
        ASSERT_TRUE(m_resources->AddDirectorySource(CExoText(kAlias) + CExoText(":")));
    }

    // The modes EnumDisplaySettingsA lists from here on.
    void SetModes(std::vector<SDL_DisplayMode> modes)
    {
        m_modes = std::move(modes);
        SetDisplayModeList(&m_modes);
    }
    static SDL_DisplayMode Mode(int width, int height, int rate, Uint32 format = SDL_PIXELFORMAT_RGB888)
    {
        return SDL_DisplayMode{format, width, height, rate, nullptr};
    }

    // The panel added as its opener adds it.
    template <typename Panel>
    Panel& Open(Panel* panel, std::uint32_t flags = CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen)
    {
        panel->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
        m_director->AddPanel(panel, flags, false);
        return *panel;
    }

    // A press and its release on the control, as a tap sends them.
    static void Tap(CQVGuiControl& control)
    {
        control.HandleInputEvent(GuiEvent::kAccept, true);
        control.HandleInputEvent(GuiEvent::kAccept, false);
    }

    static bool IsClosing(const CQVGuiPanel& panel)
    {
        return (panel.GetFlags() & CQVGuiPanelFlags::kDeletePending) != 0;
    }

    std::string ReadSettings() const
    {
        std::ifstream file(m_settingsPath);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    static std::string CaptionOf(CQVGuiButton& button)
    {
        return button.GetCaption().GetStyle().GetText().GetChars();
    }

    CTlkTable m_graphicsTalk;
    CVorInternalGL m_renderer;
    CVorpen* m_savedRenderer = nullptr;
    EntryState m_entry;
    std::uint32_t m_savedMask = 0;
    std::vector<SDL_DisplayMode> m_modes;
    std::filesystem::path m_settingsPath;
};

} // namespace Zel::Test
