// The cinematic conversation panel, used for every conversation but a
// computer terminal's: the spoken line in a touch label between the
// letterbox bars with a thin line along each bar's inner edge, and, while
// the player must answer, the top panel's touch reply list. The numbered
// reply rows stay hidden and answer keys and gamepad buttons. The in-game
// director makes it with the in-game panels and owns it.
#pragma once

#include <memory>

#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/hud/CQVGuiDialog.h"
#include "gui/hud/IosLabel.h"

class CQVGuiDialogLetterbox;
class CQVGuiDialogTop;

class CQVGuiDialogCinematic : public CQVGuiDialog {
public:
    static constexpr std::int32_t kPanelHeight = 160;
    static constexpr std::int32_t kLineHeight = 3;
    static constexpr std::int32_t kEntryWidth = 934;
    static constexpr std::int32_t kEntryTop = 580;
    static constexpr std::int32_t kEntryHeight = 92;
    static constexpr std::int32_t kPhoneRepliesHeight = 100;

    explicit CQVGuiDialogCinematic(CQVGuiDirector* director);
    ~CQVGuiDialogCinematic() override;

    // The reply list and the message label take the panel's width.
    void SetExtent(const CQVGuiExtent& extent) override;
    // The lines follow the bars' inner edges.
    void Update(float timeStep) override;
    void OnDeactivate() override;
    // Returns 1 for every row; a row below the count is handed on and the
    // top panel's list goes.
    std::int32_t SelectReply(std::int32_t row) override;
    void ClearDisplay() override;
    void SetReplies(std::int32_t count, const CExoText* texts, const std::int32_t* indices, std::int32_t secondCount,
                    std::int32_t show) override;
    void ShowEntryText() override;

    CQVGuiDialogTop& GetTopPanel() const { return *m_top; }
    CQVGuiPanel& GetEntryPanel() { return m_entryPanel; }
    CQVGuiPanel& GetLinePanel() { return m_linePanel; }
    IosLabel& GetEntryLabel() { return m_entryLabel; }
    const CQVGuiLabel& GetTopLine() const { return m_topLine; }
    const CQVGuiLabel& GetBottomLine() const { return m_bottomLine; }
    const char* GetLayoutName() const { return m_layoutName; }

private:
    // The director's top (0) or bottom (1) bar; null without the panels.
    CQVGuiDialogLetterbox* Bar(std::size_t index) const;
    void StyleLine(CQVGuiLabel& line, std::int32_t y, std::int32_t width);
    // Takes the panel off the screen when it is on it.
    void TakeOffScreen(CQVGuiPanel& panel);

    CQVGuiPanel m_entryPanel;
    CQVGuiPanel m_linePanel;
    IosLabel m_entryLabel;
    CQVGuiLabel m_topLine;
    CQVGuiLabel m_bottomLine;
    std::unique_ptr<CQVGuiDialogTop> m_top;
    const char* m_layoutName = "dialog";
};
