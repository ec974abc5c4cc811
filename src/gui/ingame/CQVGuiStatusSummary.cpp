#include "gui/ingame/CQVGuiStatusSummary.h"

#include "gui/ingame/CQVGuiMainInterface.h"

namespace {

// The heads-up display's notices (CQVGuiMainInterface::ShowNotification).
constexpr std::int32_t kJournalNotice = 0;
constexpr std::int32_t kCreditsNotice = 1;
constexpr std::int32_t kExperienceNotice = 2;
constexpr std::int32_t kStealthNotice = 3;
constexpr std::int32_t kDarkShiftNotice = 4;
constexpr std::int32_t kLightShiftNotice = 5;
constexpr std::int32_t kItemReceivedNotice = 7;
constexpr std::int32_t kItemLostNotice = 8;

} // namespace

void CQVGuiStatusSummary::HandNoticesToHud(CQVGuiMainInterface* hud)
{
    if (hud != nullptr) {
        const std::pair<bool, std::int32_t> notices[] = {
            {(m_record.flags & CQVStatusSummary::kJournal) != 0, kJournalNotice},
            {m_record.credits != 0, kCreditsNotice},
            {m_record.experience != 0, kExperienceNotice},
            {m_record.stealthExperience != 0, kStealthNotice},
            {m_record.darkShift != 0, kDarkShiftNotice},
            {m_record.lightShift != 0, kLightShiftNotice},
            {(m_record.flags & CQVStatusSummary::kItemReceived) != 0, kItemReceivedNotice},
            {(m_record.flags & CQVStatusSummary::kItemLost) != 0, kItemLostNotice},
        };
        for (const auto& [shown, notice] : notices) {
            if (shown)
                hud->ShowNotification(notice);
        }
    }
    const std::int32_t suppressed = m_record.suppressed;
    m_record = CQVStatusSummary{};
    m_record.suppressed = suppressed;
}
