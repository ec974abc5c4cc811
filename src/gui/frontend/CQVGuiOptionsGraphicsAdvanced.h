// The advanced graphics screen the graphics options open: anti-aliasing,
// the texture pack, anisotropic filtering, frame-buffer effects, soft
// shadows and V-sync. It works on pending copies: Back applies them to the
// client options and the renderer (re-creating the display when a
// display-related value changed) and Cancel drops them.
#pragma once

#include <cstdint>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiOptionsCheckbox.h"
#include "gui/CQVGuiPanel.h"

class CQVClientOptions;
class CQVGuiOptionsGraphics;

class CQVGuiOptionsGraphicsAdvanced : public CQVGuiPanel {
public:
    // The values a stored one outside its set gives way to.
    static constexpr std::int32_t kDefaultAntiAliasing = 2;
    static constexpr std::int32_t kDefaultAnisotropy = 2;
    static constexpr std::int32_t kMaxAntiAliasing = 8;

    // owner: the graphics screen that opened this one; it is refreshed as
    // this one closes.
    CQVGuiOptionsGraphicsAdvanced(CQVGuiDirector* director, CQVGuiOptionsGraphics* owner);
    ~CQVGuiOptionsGraphicsAdvanced() override;

    // The pending values from the client options, and every row's display.
    void Refresh();
    // The pending values through the options' setters.
    void Apply();
    void UpdateAntiAliasingDisplay();
    void UpdateTextureQualityDisplay();
    void UpdateAnisotropyDisplay();
    // 40 and 46 apply (unless Cancel was pressed) and close; 45 plays the
    // closing sound. Every event then reaches the focused control.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    std::int32_t GetPendingAntiAliasing() const { return m_antiAliasing; }
    std::int32_t GetPendingTextureQuality() const { return m_textureQuality; }
    std::int32_t GetLastTextureRow() const { return m_lastTextureRow; }
    std::int32_t GetPendingAnisotropy() const { return m_anisotropy; }
    std::int32_t GetPendingFrameBuffer() const { return m_frameBuffer; }
    std::int32_t GetPendingVSync() const { return m_vSync; }
    std::int32_t GetPendingSoftShadows() const { return m_softShadows; }
    bool IsChanged() const { return m_changed; }

    CQVGuiOptionsCheckbox& GetFrameBufferBox() { return m_frameBufferBox; }
    CQVGuiOptionsCheckbox& GetSoftShadowsBox() { return m_softShadowsBox; }
    CQVGuiOptionsCheckbox& GetVSyncBox() { return m_vSyncBox; }
    CQVGuiButton& GetAnisotropyButton() { return m_anisotropyRow.value; }
    CQVGuiButton& GetAnisotropyLeft() { return m_anisotropyRow.left; }
    CQVGuiButton& GetAnisotropyRight() { return m_anisotropyRow.right; }
    CQVGuiButton& GetAntiAliasButton() { return m_antiAliasRow.value; }
    CQVGuiButton& GetAntiAliasLeft() { return m_antiAliasRow.left; }
    CQVGuiButton& GetAntiAliasRight() { return m_antiAliasRow.right; }
    CQVGuiButton& GetTextureButton() { return m_textureRow.value; }
    CQVGuiButton& GetTextureLeft() { return m_textureRow.left; }
    CQVGuiButton& GetTextureRight() { return m_textureRow.right; }
    CQVGuiButton& GetBackButton() { return m_backButton; }
    CQVGuiButton& GetDefaultButton() { return m_defaultButton; }
    CQVGuiButton& GetCancelButton() { return m_cancelButton; }
    CQVGuiListBox& GetDescriptionList() { return m_descriptionList; }
    CQVGuiLabel& GetDescriptionLabel() { return m_description; }

private:
    // A value row: the value's button between its two arrows.
    struct ValueRow {
        CQVGuiButton value;
        CQVGuiButton left;
        CQVGuiButton right;
    };

    CQVClientOptions* GetOptions() const;
    void BindRow(ValueRow& row, const char* tag, std::uint32_t help);
    // Both arrows shown, then the one at its end hidden.
    static void ShowArrows(ValueRow& row, bool hideLeft, bool hideRight);
    void PlayStepSound();
    void OnHelp(CQVGuiControl* control);
    void OnAntiAliasLeft(CQVGuiControl* control);
    void OnAntiAliasRight(CQVGuiControl* control);
    void OnTextureLeft(CQVGuiControl* control);
    void OnTextureRight(CQVGuiControl* control);
    void OnAnisotropyLeft(CQVGuiControl* control);
    void OnAnisotropyRight(CQVGuiControl* control);
    void OnFrameBuffer(CQVGuiControl* control);
    void OnSoftShadows(CQVGuiControl* control);
    void OnVSync(CQVGuiControl* control);
    void OnDefaults(CQVGuiControl* control);
    void OnCancel(CQVGuiControl* control);
    void Close();
    // After a change of a display-related value: the samples once more and
    // a new display.
    void RecreateDisplayIfChanged();

    CQVGuiLabel m_description;
    CQVGuiLabel m_title;
    CQVGuiListBox m_descriptionList;
    CQVGuiOptionsCheckbox m_frameBufferBox;
    CQVGuiOptionsCheckbox m_softShadowsBox;
    CQVGuiOptionsCheckbox m_vSyncBox;
    ValueRow m_anisotropyRow;
    ValueRow m_antiAliasRow;
    ValueRow m_textureRow;
    CQVGuiButton m_backButton;
    CQVGuiButton m_defaultButton;
    CQVGuiButton m_cancelButton;

    std::int32_t m_textureQuality = 0;
    // Unknown (-1) until "texpacks" loads: the texture never steps up.
    std::int32_t m_lastTextureRow = -1;
    std::int32_t m_antiAliasing = 0;
    std::int32_t m_anisotropy = 1;
    std::int32_t m_frameBuffer = 0;
    std::int32_t m_vSync = 0;
    std::int32_t m_softShadows = 0;
    bool m_cancelled = false;
    bool m_changed = false;
    CQVGuiOptionsGraphics* m_owner = nullptr;
};
