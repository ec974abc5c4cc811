// Fuzzes the reminder text file ("data/localnot.txt" of the game's folder):
// an input is the file. A save is started (not performed) over it, whose
// reminders read the file the first time and keep its lines for the run,
// as the game does; so every input's lines are also formatted as the
// reminders format them: each line as a progress line (a number), a quest
// line (a name) and a companion line (a name and two numbers), whatever
// conversions it holds.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "WorldFuzzing.h"
#include "server/app/CAppLoadRequest.h"

namespace {

constexpr const char* kConversions[] = {"d", "s", "sdd"};
constexpr std::size_t kMaxReminderLength = 255;

CAppLoadRequest& Request()
{
    static CAppLoadRequest request;
    return request;
}

void SetUp()
{
    WorldFuzzing::SetUp();
    CExoPathAliases& aliases = GetExoSystem()->GetPathAliases();
    aliases.AddAlias("HD0", "{kApplicationSupportFolderType}\\fuzz");
    aliases.AddAlias("SAVES", "{kApplicationSupportFolderType}\\fuzzsaves");
    SetAppLoadRequest(&Request());
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const WorldFuzzing::InputReset reset;
    ArchiveFuzzing::WriteOnly("data/localnot.txt", data, size);
    WorldFuzzing::Server()->GetCore()->SaveGame(1, CExoText("fz"), nullptr);
    Request() = CAppLoadRequest();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        for (const char* conversions : kConversions) {
            const CExoText reminder = CServerAppCore::FormatReminder(line, conversions, "Orrin Vale", -12, 7);
            FuzzRequire(static_cast<std::size_t>(reminder.Length()) <= kMaxReminderLength);
        }
        start = end + 1;
    }
    return 0;
}
