// The small panel that shows a control's help next to the pointer. The GUI
// director owns one, made for the screen height (and made again after a
// display change), fills and places it when the pointer has rested on a
// control long enough, and draws it while a tooltip is shown.
#pragma once

#include "exobase/CExoText.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiToolTipPanel : public CQVGuiPanel {
public:
    // How far right of and below the pointer the tooltip sits, and the
    // label's padding around its text.
    static constexpr std::int32_t kPointerOffset = 15;
    static constexpr std::int32_t kPadding = 8;
    // Near an edge the tooltip keeps this far inside the screen.
    static constexpr std::int32_t kEdgeGap = 2;

    // Loads the layout for the director's screen height.
    explicit CQVGuiToolTipPanel(CQVGuiDirector* director);
    ~CQVGuiToolTipPanel() override;

    // The layout's name for a screen height.
    static const char* GetLayoutName(std::int32_t screenHeight);

    void SetText(const CExoText& text);
    // Sizes the label to its fitted text and places it next to the
    // director's pointer, inside the screen.
    void PlaceAtPointer();

    CQVGuiLabel& GetLabel() { return m_label; }

private:
    CQVGuiLabel m_label;
};
