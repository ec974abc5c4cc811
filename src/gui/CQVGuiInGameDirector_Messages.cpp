// The in-game director's logs on the messages page and the status
// summary's notices on the heads-up display.
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"

void CQVGuiInGameDirector::RefreshMessagesPanel()
{
    auto* const page = static_cast<CQVGuiInGameMessages*>(GetMenuPage(kMessagesPage));
    if (page == nullptr)
        return;
    page->FillFeedbackList(m_feedbackLog, m_feedbackLog.size());
    page->FillConversationList(m_conversationLog, m_conversationLog.size());
}

void CQVGuiInGameDirector::RaiseHudNotice(std::int32_t row)
{
    if (m_mainInterface != nullptr && row >= 0 && row < CQVGuiMainInterface::kNotificationTypes)
        m_mainInterface->ShowNotification(row);
}
