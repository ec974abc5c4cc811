// The device's local notifications: messages the program asks the system to
// show the player after a delay, whether or not the program still runs. This
// platform has no notification centre, so the platform keeps the schedule
// itself for the life of the program and announces each notification on the
// standard output as it is scheduled. The save code replaces the reminders
// with every save; the program entry and the tests read the schedule.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct LocalNotification {
    std::string body;
    // Seconds from the moment it was scheduled.
    std::int32_t delaySeconds = 0;
};

// A notification with the body, due after the number of seconds; nothing for
// an empty body.
void ScheduleLocalNotification(const char* body, std::int32_t seconds);
void CancelAllLocalNotifications();
// Replaces every scheduled notification with the texts, in order, at 1, 3, 7
// and 30 days, stopping at the first null text; texts past the fourth are
// ignored.
void ScheduleReminderNotifications(std::span<const char* const> texts);
// The notifications scheduled and not cancelled, oldest first.
const std::vector<LocalNotification>& GetScheduledLocalNotifications();
