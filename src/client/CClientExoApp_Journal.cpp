// The client's journal services: the journal objects, the notices of a
// journal change, and the views the client asks the server for once its
// party has a leader.
#include <memory>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCJournal.h"
#include "client/CQVCMessage.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/commands/CQVMessageData.h"

namespace {

// Feedback that names a quest whose journal entry changed.
constexpr std::int32_t kJournalNoticeFeedback = 184;
// Status-summary events: something changed, a quest updated, a quest done.
constexpr std::int32_t kSummaryAny = 0;
constexpr std::int32_t kSummaryQuestUpdated = 10;
constexpr std::int32_t kSummaryQuestDone = 11;

} // namespace

CQVCJournal* CClientExoApp::GetJournal() const
{
    return &m_core->journal;
}

CQVCJournalNotes* CClientExoApp::GetJournalNotes() const
{
    return &m_core->journalNotes;
}

void CClientExoApp::ShowJournalNotice(bool queueable, bool done, const CExoText& name)
{
    CQVGuiInGameDirector* const director = GetInGameGuiDirector();
    if (queueable && director != nullptr && director->IsConversationRunning()) {
        m_core->queuedJournalNotices.push_back({name, done});
        return;
    }
    auto data = std::make_unique<CQVMessageData>();
    data->SetText(0, name);
    ShowFeedbackMessage(kJournalNoticeFeedback, std::move(data), CExoText());
    if (director != nullptr) {
        director->AddStatusSummaryEvent(kSummaryAny, 0);
        director->AddStatusSummaryEvent(done ? kSummaryQuestDone : kSummaryQuestUpdated, 0);
    }
    m_core->journalNews = true;
    // The journal page opens newest first after news.
    JournalSortResetPending = 1;
}

void CClientExoApp::ShowQueuedJournalNotices()
{
    if (m_core->queuedJournalNotices.empty())
        return;
    const CQVGuiInGameDirector* const director = GetInGameGuiDirector();
    if (director != nullptr && director->IsConversationRunning())
        return;
    const auto notices = std::move(m_core->queuedJournalNotices);
    m_core->queuedJournalNotices.clear();
    for (const CClientAppCore::JournalNotice& notice : notices)
        ShowJournalNotice(false, notice.done, notice.name);
}

void CClientExoApp::NotifyPartyLeaderSet()
{
    if (CQVCMessage* const message = GetMessage()) {
        message->SendGuiInventoryOpen(true);
        message->SendJournalOpen();
    }
}
