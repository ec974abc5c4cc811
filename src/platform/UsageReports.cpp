/*
 * Keeps one process-wide record of screen views, activations and the session, and logs what it
 * adds. Start-up registers an SDL event watch, sets the flags from the three values it is given
 * and sends the first screen view; later focus events and screen views count only while their flag
 * is set. One mutex guards the record, since events can arrive on other threads.
 */
#include "platform/UsageReports.h"

#include <SDL.h>

#include <mutex>

namespace Zel {

namespace {

constexpr char kMainMenuScreenName[] = "Main Menu";

struct UsageReportState {
    std::mutex lock;
    UsageReportRecord record;
};

// Activation events come from SDL's event watch, on whatever thread pushed
// the event.
UsageReportState& State()
{
    static UsageReportState state;
    return state;
}

int WatchForActivation(void*, SDL_Event* event)
{
    if (event && event->type == SDL_WINDOWEVENT &&
        event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        iOSAnalytics::sharedAnalytics().applicationDidBecomeActive();
    return 0;
}

} // namespace

void StartUsageReports(const std::string& trackingId, const std::string& clientToken,
                       const std::string& apiKey)
{
    // Called for its side effect: the first use constructs the object, which registers the event
    // watch. Focus gained before the client token is noted below is not counted.
    iOSAnalytics::sharedAnalytics();
    {
        // This guard has a block of its own because ReportScreenView locks the same non-recursive
        // mutex; holding it across that call would deadlock.
        UsageReportState& state = State();
        std::lock_guard guard(state.lock);
        state.record.hasTracker = !trackingId.empty();
    }
    ReportScreenView(kMainMenuScreenName);

    UsageReportState& state = State();
    std::lock_guard guard(state.lock);
    state.record.hasClientToken = !clientToken.empty();
    // The flag makes a repeated start neither open nor log a second session.
    if (!apiKey.empty() && !state.record.sessionStarted) {
        state.record.sessionStarted = true;
        SDL_Log("Usage report: analytics session started");
    }
}

UsageReportRecord GetUsageReportRecord()
{
    UsageReportState& state = State();
    std::lock_guard guard(state.lock);
    return state.record;
}

iOSAnalytics& iOSAnalytics::sharedAnalytics()
{
    static iOSAnalytics instance;
    return instance;
}

iOSAnalytics::iOSAnalytics()
{
    SDL_AddEventWatch(&WatchForActivation, nullptr);
}

void iOSAnalytics::applicationDidBecomeActive()
{
    UsageReportState& state = State();
    std::lock_guard guard(state.lock);
    if (!state.record.hasClientToken)
        return;
    ++state.record.activations;
    SDL_Log("Usage report: application activated");
}

} // namespace Zel

void ReportScreenView(const char* screenName)
{
    Zel::UsageReportState& state = Zel::State();
    std::lock_guard guard(state.lock);
    if (!state.record.hasTracker || !screenName)
        return;
    state.record.screenViews.emplace_back(screenName);
    SDL_Log("Usage report: screen view \"%s\"", screenName);
}

void LogAnalyticsEvent(const char*)
{
}

std::string EmptyServiceText()
{
    return std::string();
}

void IgnoreServiceText(const std::string&)
{
}
