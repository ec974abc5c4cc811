/*
 * Keeps pending notifications in one in-memory list that scheduling appends to, cancelling empties
 * and the getter exposes by reference. An entry stays until a cancel, however much time passes.
 */
#include "platform/LocalNotifications.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// Reminders go out 1, 3, 7 and 30 days after they are scheduled.
constexpr std::array<std::int32_t, 4> kReminderDelays = {86400, 259200, 604800, 2592000};

// Main thread only, like the save code that schedules.
std::vector<LocalNotification>& Schedule()
{
    static std::vector<LocalNotification> schedule;
    return schedule;
}

} // namespace

void ScheduleLocalNotification(const char* body, std::int32_t seconds)
{
    if (!body || !*body)
        return;
    Schedule().push_back({body, seconds});
    std::printf("Local notification in %d s: %s\n", static_cast<int>(seconds), body);
    std::fflush(stdout);
}

void CancelAllLocalNotifications()
{
    Schedule().clear();
}

void ScheduleReminderNotifications(std::span<const char* const> texts)
{
    CancelAllLocalNotifications();
    const std::size_t count = std::min(texts.size(), kReminderDelays.size());
    // An empty text adds nothing yet still uses up its delay: {"a", "", "c"} gives "a" at 86400 s
    // and "c" at 604800 s.
    for (std::size_t i = 0; i < count && texts[i]; ++i)
        ScheduleLocalNotification(texts[i], kReminderDelays[i]);
}

const std::vector<LocalNotification>& GetScheduledLocalNotifications()
{
    return Schedule();
}
