// The messages page of the in-game menu (page 4): one of the in-game
// director's two logs at a time, the feedback lines (coloured by kind) or
// the conversation lines (each after its speaker's name), and a button that
// switches between them. The director keeps the logs and which one was shown
// last; the page only shows them. The in-game director makes it with the
// in-game panels and owns it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiLabelHilight.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiInGameMessages : public CQVGuiPanel {
public:
    // Lines a list shows at most: the director's logs hold as many.
    static constexpr std::size_t kPoolSize = 64;
    // Talk-table strings of the title and the switch button.
    static constexpr std::uint32_t kTitleStrRef = 1563;
    static constexpr std::uint32_t kConversationNameStrRef = 371;
    static constexpr std::uint32_t kFeedbackNameStrRef = 42167;
    static constexpr std::uint32_t kShowFeedbackStrRef = 42142;
    static constexpr std::uint32_t kShowConversationStrRef = 42143;
    static constexpr std::int32_t kTutorial = 12;

    explicit CQVGuiInGameMessages(CQVGuiDirector* director);
    ~CQVGuiInGameMessages() override;

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;

    // The lists take the first count lines of the logs (at most 64); a count
    // of 0 leaves a list as it was.
    void FillFeedbackList(const std::deque<CQVGuiInGameDirector::FeedbackLogEntry>& entries, std::size_t count);
    void FillConversationList(const std::deque<CQVGuiInGameDirector::ConversationLogEntry>& entries,
                              std::size_t count);
    void ShowConversationList();
    void ShowFeedbackList();

    const CQVGuiListBox& GetFeedbackList() const { return m_feedbackList; }
    const CQVGuiListBox& GetConversationList() const { return m_conversationList; }
    const CQVGuiLabel& GetTitle() const { return m_title; }
    CQVGuiButton& GetShowButton() { return m_show; }
    CQVGuiButton& GetExitButton() { return m_exit; }

private:
    using LinePool = std::array<CQVGuiLabelHilight, kPoolSize>;
    // The pool takes the style of the list's prototype line, its highlight
    // edge yellow and pulsing.
    static void StylePool(CQVGuiListBox& list, LinePool& pool);
    // The first count lines of the pool, each of its text (and colour),
    // wrapped to the list's width, go to the list; the newest is selected.
    void FillList(CQVGuiListBox& list, LinePool& pool, std::size_t count);
    void SetTitle(std::uint32_t logName);
    // The feedback log's list, or the conversation log's, with the switch
    // button's caption naming the other and the title naming this one.
    void ShowLog(bool feedback);

    CQVGuiListBox m_feedbackList;
    CQVGuiLabel m_title;
    CQVGuiListBox m_conversationList;
    CQVGuiButton m_show;
    CQVGuiButton m_exit;
    LinePool m_feedbackPool;
    LinePool m_conversationPool;
};
