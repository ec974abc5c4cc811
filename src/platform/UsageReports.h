// Usage reports: the usage-report client (screen views sent as hits by a
// tracker), the social-network client (told each time the game becomes
// active) and the analytics client (one session), started once at launch,
// and the entry points the engine calls for screen views and game events.
// None of the three has a service behind it on this platform: each keeps a
// record of what it did and writes it to the log, and each stays off unless
// its identifier, token or key is set. The identifiers never reach the log.
#pragma once

#include <string>
#include <vector>

namespace Zel {

// What the report clients did since launch.
struct UsageReportRecord {
    bool hasTracker = false;
    // The screen names of the screen views dispatched, in order.
    std::vector<std::string> screenViews;
    bool hasClientToken = false;
    int activations = 0;
    bool sessionStarted = false;
};

// The start-up behind StartAnalytics. A client whose value is empty stays
// off: no tracker, no activation events, no session.
void StartUsageReports(const std::string& trackingId, const std::string& clientToken,
                       const std::string& apiKey);

UsageReportRecord GetUsageReportRecord();

// Tells the social-network client each time the game becomes active (its
// window gains the focus). Made on first use and kept for the process.
class iOSAnalytics {
public:
    static iOSAnalytics& sharedAnalytics();
    void applicationDidBecomeActive();

private:
    iOSAnalytics();
};

} // namespace Zel

// One screen view to the usage-report client, dispatched at once; nothing
// without a tracker.
void ReportScreenView(const char* screenName);
// The engine names game events ("Quick Save", "Load Game", ...); none is
// reported.
void LogAnalyticsEvent(const char* eventName);
std::string EmptyServiceText();
void IgnoreServiceText(const std::string& text);
