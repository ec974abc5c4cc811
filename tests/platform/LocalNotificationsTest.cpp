/*
 * Exercises the local notification schedule through its public calls, looking both at the entries
 * it holds and at the lines it prints. The schedule outlives a single call, so neither test relies
 * on what came before: one has its planted entry replaced by the reminder call, the other cancels
 * everything first. Scheduled() reduces the entries to body and delay, which lets a whole schedule
 * be compared at once.
 */
#include "platform/LocalNotifications.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::int32_t>> Scheduled()
{
    std::vector<std::pair<std::string, std::int32_t>> entries;
    for (const LocalNotification& notification : GetScheduledLocalNotifications())
        entries.emplace_back(notification.body, notification.delaySeconds);
    return entries;
}

} // namespace

TEST(LocalNotifications, RemindersReplaceTheScheduleAtOneThreeAndSevenDays)
{
    ScheduleLocalNotification("An old reminder", 60);
    // The null ends the list, so the text after it must not be scheduled. The delays are whole
    // days in seconds: 1, 3 and 7 times 86400.
    const char* const texts[] = {"Come back", "Your party waits", "The road calls", nullptr, "never"};
    testing::internal::CaptureStdout();
    ScheduleReminderNotifications(texts);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Local notification in 86400 s: Come back\n"
              "Local notification in 259200 s: Your party waits\n"
              "Local notification in 604800 s: The road calls\n");
    const std::vector<std::pair<std::string, std::int32_t>> expected{
        {"Come back", 86400}, {"Your party waits", 259200}, {"The road calls", 604800}};
    EXPECT_EQ(Scheduled(), expected) << "the old reminder is cancelled and nothing follows the gap";

    // The fourth delay is 30 days, 30 * 86400 = 2592000, and the fifth text gets no entry.
    const char* const four[] = {"One", "Two", "Three", "Four", "Five"};
    ScheduleReminderNotifications(four);
    ASSERT_EQ(Scheduled().size(), 4u) << "texts past the fourth are ignored";
    EXPECT_EQ(Scheduled().back(), std::make_pair(std::string("Four"), 2592000));
    CancelAllLocalNotifications();
    EXPECT_TRUE(Scheduled().empty());
}

TEST(LocalNotifications, EmptyBodiesAndMissingTextsScheduleNothing)
{
    CancelAllLocalNotifications();
    const char* const gap[] = {nullptr, "never"};
    testing::internal::CaptureStdout();
    ScheduleLocalNotification("", 10);
    ScheduleLocalNotification(nullptr, 10);
    ScheduleReminderNotifications(gap);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(Scheduled().empty());
}
