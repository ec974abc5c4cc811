// The resolution list the graphics options screen opens over itself: one
// entry per display mode the game can use, the current one selected. OK, a
// tap on an entry or the accept key switches to the chosen mode and keeps
// it in the settings file's "Width", "Height", "RefreshRate" and
// "Stretched"; cancel closes without a change.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CClientExoApp;

class CQVGuiOptionsResolution : public CQVGuiPanel {
public:
    // Modes at or below this rate come from displays that report none.
    static constexpr std::int32_t kNoRate = 1;
    static constexpr std::int32_t kMinimumRate = 60;
    static constexpr std::int32_t kMaximumNormalRate = 85;
    static constexpr std::int32_t kColourDepth = 32;

    explicit CQVGuiOptionsResolution(CQVGuiDirector* director);
    ~CQVGuiOptionsResolution() override;

    // OK's and each entry's handler; with no control (the accept key) it
    // applies the selected entry. Once per panel.
    void Apply(CQVGuiControl* control);
    // 39 applies; 40 and 46 close without a change.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // The entry's caption, or false when the mode is not offered: 32 bits,
    // a standard size, and a rate of 60 up (to 85 unless high rates are
    // allowed) or none at all.
    static bool DescribeMode(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t rate,
                             bool highRatesAllowed, CExoText& caption);

    CQVGuiListBox& GetList() { return m_list; }
    CQVGuiButton& GetOkButton() { return m_okButton; }
    CQVGuiButton& GetCancelButton() { return m_cancelButton; }

private:
    CClientExoApp* GetClient() const;
    void BuildList();
    // Writes the four display keys; false, reported, when the file cannot
    // be written.
    bool SaveDisplayKeys(std::int32_t width, std::int32_t height) const;

    CQVGuiLabel m_title;
    CQVGuiListBox m_list;
    CQVGuiButton m_okButton;
    CQVGuiButton m_cancelButton;
};
