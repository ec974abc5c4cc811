// A GUI link that does nothing, for the client's tests to derive their
// recording links from: every input is refused, nothing is shown, no panel
// is held.
#pragma once

#include <cstdint>

#include "client/CClientGuiLink.h"

namespace Zel::Test {

// Gives each override an empty body or a fixed answer of null, 0 or false, so a subclass replaces
// just the calls its test looks at. The class has no fields, so no call changes a later answer:
// HasPanel still gives 0 after AddPanel, and IsClosingPanelShown stays false after
// ShowClosingPanel. A test that needs such a pair to agree keeps the state in its subclass and
// overrides both calls.
class GuiLinkStub : public CClientGuiLink {
public:
    CQVGuiDirector* AsGuiDirector() override { return nullptr; }
    void Update(float) override {}
    void Render(float) override {}
    void HandleInputEvent(std::int32_t, std::int32_t) override {}
    void HandleMouseMove(std::int32_t, std::int32_t) override {}
    std::int32_t HandlePointerPress(bool) override { return 0; }
    std::int32_t HandlePointerRelease() override { return 0; }
    std::int32_t HandleAltPress() override { return 0; }
    std::int32_t HandleAltRelease() override { return 0; }
    std::int32_t HandleWheel(std::int32_t) override { return 0; }
    std::int32_t HandleCharacter(std::int32_t) override { return 0; }
    void WarpPointer(std::int32_t, std::int32_t) override {}
    std::int32_t CreateCursor() override { return 0; }
    void SetCursor(std::int32_t, bool, bool) override {}
    std::int32_t GetCursorIndex() const override { return 0; }
    std::int32_t LoadGuiSounds() override { return 0; }
    void SetScreenSize(std::int32_t, std::int32_t) override {}
    void RefreshFonts() override {}
    void SetTooltipDelay(float) override {}
    void ShowGameOver() override {}
    std::int32_t CloseInGameMenu(std::int32_t) override { return 0; }
    void ShowClosingPanel() override {}
    bool IsClosingPanelShown() const override { return false; }
    void HideClosingPanel() override {}
    CQVGuiPanel* CreateMainMenu() override { return nullptr; }
    void ApplyMainMenuLayout(CQVGuiPanel*) override {}
    void AddPanel(CQVGuiPanel*, std::uint32_t, bool) override {}
    std::int32_t HasPanel(const CQVGuiPanel*) const override { return 0; }
    std::int32_t RemovePanel(CQVGuiPanel*) override { return 0; }
    // Frees nothing, whatever the flag, just as AddPanel keeps no pointer: a panel handed to this
    // link still belongs to whoever made it.
    void DeletePanel(CQVGuiPanel*, bool) override {}
    void UpdatePanel(CQVGuiPanel*, float) override {}
    void CheckControllerLoss() override {}
};

} // namespace Zel::Test
