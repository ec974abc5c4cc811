/*
 * Checks that reporting calls leave no trace while the identifiers are empty, and that the same
 * calls are recorded once identifiers are given. The unconfigured half has to come first, because
 * starting the clients cannot be undone within the process.
 */
#include "platform/UsageReports.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdlLogCapture.h"

namespace {

void PushFocusGained()
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // SDL calls its event watches inside SDL_PushEvent, so the effect can be read right after it
    // without pumping events.
    SDL_PushEvent(&event);
}

// The clients live for the process and SDL drops its event watches when its
// event loop stops, so everything is checked in one run of the event loop.
TEST(UsageReports, ClientsReportOnlyWhenConfigured)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    const Zel::Test::SdlLogCapture log;

    Zel::StartUsageReports("", "", "");
    ReportScreenView("Options");
    LogAnalyticsEvent("Quick Save");
    PushFocusGained();
    Zel::UsageReportRecord record = Zel::GetUsageReportRecord();
    EXPECT_FALSE(record.hasTracker || record.hasClientToken || record.sessionStarted);
    EXPECT_TRUE(record.screenViews.empty());
    EXPECT_EQ(record.activations, 0);
    EXPECT_TRUE(log.Lines().empty());

    Zel::StartUsageReports("UR-0000000-00", "0123456789abcdef0123456789abcdef",
                           "ABCDEFGHIJ0123456789");
    ReportScreenView("Options");
    PushFocusGained();
    record = Zel::GetUsageReportRecord();
    // Starting the reports records "Main Menu" by itself. The "Options" view and the focus event
    // from before the start are not made up for later.
    EXPECT_EQ(record.screenViews, (std::vector<std::string>{"Main Menu", "Options"}));
    EXPECT_TRUE(record.sessionStarted);
    EXPECT_EQ(record.activations, 1);
    // Searching for leading parts of the longer identifiers also catches a shortened one in the
    // log.
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("UR-0000000-00"), std::string::npos);
        EXPECT_EQ(line.find("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(line.find("ABCDEFGHIJ"), std::string::npos);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

} // namespace
