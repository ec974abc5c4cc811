// The in-game director's conversation on screen: each line and reply list
// the server's conversation hands it goes to the current conversation
// panel, the first line of a conversation brings the letterbox bars and the
// panel up, the player's choice goes back to the conversation's owner, and
// the end takes everything down again.
#include <vector>

#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/hud/CQVGuiDialog.h"
#include "gui/hud/CQVGuiDialogLetterbox.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSObject.h"

namespace {

constexpr std::size_t kTopBar = 0;
constexpr std::size_t kBottomBar = 1;
constexpr std::size_t kFadeCover = 2;
// The reply list's show flag: a lone empty reply (a conversation's end) is
// chosen without being offered.
constexpr std::int32_t kOfferReplies = 1;
constexpr std::int32_t kChosenByDirector = 0;

} // namespace

CQVGuiDialog* CQVGuiInGameDirector::GetCurrentDialog() const
{
    return m_panels != nullptr ? m_panels->currentDialog : nullptr;
}

CQVGuiDialogLetterbox* CQVGuiInGameDirector::GetLetterbox(std::size_t index) const
{
    return m_panels != nullptr && index < m_panels->letterboxes.size() ? m_panels->letterboxes[index].get() : nullptr;
}

std::int32_t CQVGuiInGameDirector::IsCinematicConversationShown() const
{
    const CQVGuiDialog* const dialog = GetCurrentDialog();
    return dialog != nullptr && m_gui != nullptr && dialog == m_panels->dialogCinematic.get() &&
                   m_gui->HasPanel(dialog) != 0
               ? 1
               : 0;
}

void CQVGuiInGameDirector::ShowConversationLine(const ConversationEntryView& entry, bool first)
{
    CQVGuiDialog* const dialog = GetCurrentDialog();
    if (dialog == nullptr || m_gui == nullptr)
        return;
    if (first) {
        if (dialog == m_panels->dialogCinematic.get()) {
            for (const std::size_t bar : {kTopBar, kBottomBar}) {
                CQVGuiDialogLetterbox* const letterbox = GetLetterbox(bar);
                if (bar == kTopBar)
                    letterbox->StartTopBar();
                else
                    letterbox->StartBottomBar();
                if (m_gui->HasPanel(letterbox) == 0)
                    m_gui->AddPanel(letterbox, 0, false);
            }
        }
        if (m_gui->HasPanel(dialog) == 0)
            m_gui->AddPanel(dialog, 0, false);
    } else {
        dialog->ClearDisplay();
    }
    dialog->SetOwner(entry.owner);
    dialog->ShowEntry(entry.text);
}

void CQVGuiInGameDirector::SetConversationEntries(const ConversationReplyListView& replies)
{
    CQVGuiDialog* const dialog = GetCurrentDialog();
    if (dialog == nullptr)
        return;
    // The answers come after the line they answer: while it waits for the
    // bars, so do they.
    m_repliesDeferred = (dialog->GetDialogFlags() & CQVGuiDialog::kTextDeferred) != 0;
    if (m_repliesDeferred)
        return;
    std::vector<CExoText> texts;
    std::vector<std::int32_t> indices;
    for (const ConversationReplyView& reply : replies.replies) {
        texts.push_back(reply.text);
        indices.push_back(reply.linkPosition);
    }
    const auto count = static_cast<std::int32_t>(texts.size());
    const bool loneEmpty = count == 1 && texts.front().IsEmpty();
    dialog->SetReplyListToken(replies.entry);
    dialog->SetReplies(count, texts.data(), indices.data(), replies.inactiveCount,
                       loneEmpty ? kChosenByDirector : kOfferReplies);
    if (loneEmpty)
        SelectReply(0, count, 0);
}

void CQVGuiInGameDirector::ProcessSelectedReply()
{
    if (!m_choicePending)
        return;
    m_choicePending = false;
    const std::int32_t row = m_chosenRow;
    const std::vector<ConversationReplyView>& replies = m_conversationReplies.replies;
    // The list may have changed since the row was chosen.
    if (row != kAbortRow && (row < 0 || row >= static_cast<std::int32_t>(replies.size())))
        return;
    CServerExoApp* const server = GetServerExoApp();
    CQVSObject* const owner = server != nullptr ? server->FindServerObject(m_conversationOwner) : nullptr;
    if (owner == nullptr || owner->GetDialog() == nullptr)
        return;
    const std::int32_t link = row >= 0 ? replies[static_cast<std::size_t>(row)].linkPosition : -1;
    const CQVGuiDialog* const dialog = GetCurrentDialog();
    const std::uint32_t token = dialog != nullptr ? dialog->GetReplyListToken() : m_conversationReplies.entry;
    owner->SelectConversationReply(m_conversationReplies.playerKey, link, row == kAbortRow ? 1 : 0,
                                   static_cast<std::int32_t>(token), 1);
}

void CQVGuiInGameDirector::ShowLetterboxText()
{
    CQVGuiDialog* const dialog = GetCurrentDialog();
    if (dialog == nullptr || (dialog->GetDialogFlags() & CQVGuiDialog::kTextDeferred) == 0)
        return;
    dialog->ShowEntryText();
    if (m_repliesDeferred)
        SetConversationEntries(m_conversationReplies);
}

void CQVGuiInGameDirector::HideConversationPanels()
{
    CQVGuiDialog* const dialog = GetCurrentDialog();
    if (dialog == nullptr || m_gui == nullptr)
        return;
    CQVGuiPanel* const panels[] = {dialog, GetLetterbox(kTopBar), GetLetterbox(kBottomBar), GetLetterbox(kFadeCover)};
    for (CQVGuiPanel* const panel : panels) {
        if (panel != nullptr && m_gui->HasPanel(panel) != 0)
            m_gui->RemovePanel(panel);
    }
    dialog->SetDeferFirstLine();
    m_repliesDeferred = false;
}
