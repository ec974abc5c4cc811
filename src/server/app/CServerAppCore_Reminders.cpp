// The reminders a save leaves behind: up to four texts, built from the lines
// of "data/localnot.txt" with the game's own numbers and names, that the
// device shows the player 1, 3, 7 and 30 days later.
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "exobase/CExoPathAliases.h"
#include "exobase/CExoSystem.h"
#include "exobase/TextTable.h"
#include "game/CGameObjectTable.h"
#include "platform/DeviceServices.h"
#include "platform/LocalNotifications.h"
#include "platform/WinRuntime.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

// In the resource folder; three lines (one a text) a language.
constexpr const char* kReminderFile = "HD0:data\\localnot";
constexpr std::uint16_t kTypeTxt = 10;
constexpr int kReminderColumns = 3;
constexpr std::size_t kMaxReminderLength = 255;
// A player's creature past this level gets no new reminders.
constexpr std::uint8_t kMaxRemindedLevel = 14;
// A member past this level has no next level to be reminded of.
constexpr std::uint8_t kMaxNamedMemberLevel = 19;
constexpr int kSwapThreshold = 16384;
// The progress text's number: 100 x level / 21.
constexpr int kProgressPercent = 100;
constexpr int kProgressLevels = 21;

// The file is read by the first save that finds it and kept for the rest
// of the run; only a resource alias that names another folder has it read
// again.
const TextTable& ReminderLines()
{
    static CExoText readFrom;
    static TextTable lines;
    const CExoSystem* const system = GetExoSystem();
    const CExoText path = system != nullptr
                              ? system->GetPathAliases().ResolveFileName(CExoText(kReminderFile), kTypeTxt)
                              : CExoText();
    if (path.IsEmpty() || path != readFrom) {
        lines = path.IsEmpty() ? TextTable() : LoadTextTable(path.GetChars(), false);
        readFrom = lines.empty() ? CExoText() : path;
    }
    return lines;
}

// The line of the column in the device's language; empty when the file has
// no such line.
std::string ReminderFormat(int column)
{
    return GetTextTableLine(ReminderLines(), column, kReminderColumns);
}

} // namespace

bool CServerAppCore::IsReminderFormat(std::string_view format, std::string_view conversions)
{
    // Flags, a width and a precision of at most three digits each, and no
    // length modifier: nothing but the arguments given is read.
    constexpr std::size_t kMaxDigits = 3;
    std::size_t found = 0;
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '%') {
            continue;
        }
        if (++at < format.size() && format[at] == '%') {
            continue;
        }
        while (at < format.size() && std::string_view("-+ #0").find(format[at]) != std::string_view::npos) {
            ++at;
        }
        for (int part = 0; part < 2; ++part) {
            if (part == 1) {
                if (at >= format.size() || format[at] != '.') {
                    break;
                }
                ++at;
            }
            std::size_t digits = 0;
            while (at < format.size() && std::isdigit(static_cast<unsigned char>(format[at])) != 0) {
                ++at;
                ++digits;
            }
            if (digits > kMaxDigits) {
                return false;
            }
        }
        if (at >= format.size() || found >= conversions.size()) {
            return false;
        }
        const char conversion = format[at] == 'i' ? 'd' : format[at];
        if (conversion != conversions[found++]) {
            return false;
        }
    }
    return found == conversions.size();
}

CExoText CServerAppCore::FormatReminder(const std::string& format, std::string_view conversions, const char* text,
                                        std::int32_t first, std::int32_t second)
{
    if (!IsReminderFormat(format, conversions)) {
        return CExoText();
    }
    const char* const name = text != nullptr ? text : "";
    // Longer texts are cut at the reminder's bound.
    std::array<char, kMaxReminderLength + 1> buffer{};
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
#endif
    // Only the three kinds of line the reminders have are formatted.
    int written = -1;
    if (conversions == "d") {
        written = std::snprintf(buffer.data(), buffer.size(), format.c_str(), first);
    } else if (conversions == "s") {
        written = std::snprintf(buffer.data(), buffer.size(), format.c_str(), name);
    } else if (conversions == "sdd") {
        written = std::snprintf(buffer.data(), buffer.size(), format.c_str(), name, first, second);
    }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    return written < 0 ? CExoText() : CExoText(buffer.data());
}

void CServerAppCore::ScheduleSaveReminders()
{
    const CQVSCreature* const creature = FindLocalPlayerCreature();
    const std::uint8_t level = creature != nullptr ? creature->GetStatistics().GetTotalLevel(0) : 1;
    std::array<CExoText, 4> texts;
    texts[0] = FormatReminder(ReminderFormat(0), "d", nullptr, kProgressPercent * level / kProgressLevels, 0);

    const CServerClientLink* const link = GetServerClientLink();
    // The quest the player's journal shows first.
    const CExoText questName = link != nullptr ? link->GetFirstActiveQuestName() : CExoText();
    texts[1] = questName.IsEmpty() ? texts[0] : FormatReminder(ReminderFormat(1), "s", questName.GetChars(), 0, 0);

    texts[2] = texts[0];
    const std::vector<ObjectId> members = GetPartyPortraitCreatures();
    if (!members.empty() && objectTable) {
        CGameObject* object = nullptr;
        objectTable->GetObject(members[static_cast<std::size_t>(Zel::rand()) % members.size()], object);
        const CQVSCreature* const member = object != nullptr ? object->AsServerCreature() : nullptr;
        if (member != nullptr) {
            const CQVSCreatureStatistics& stats = member->GetStatistics();
            const std::uint8_t memberLevel = stats.GetTotalLevel(0);
            const CExoText name = stats.GetFullName();
            const std::uint32_t next = stats.GetExperienceForNextLevel();
            const std::int32_t needed =
                next > stats.Experience ? static_cast<std::int32_t>(next - stats.Experience) : 0;
            if (memberLevel <= kMaxNamedMemberLevel && !name.IsEmpty()) {
                texts[2] = FormatReminder(ReminderFormat(2), "sdd", name.GetChars(), needed, memberLevel + 1);
            }
        }
    }

    if (Zel::rand() >= kSwapThreshold) {
        std::swap(texts[0], texts[1]);
    }
    if (Zel::rand() >= kSwapThreshold) {
        std::swap(texts[1], texts[2]);
    }
    if (Zel::rand() >= kSwapThreshold) {
        std::swap(texts[0], texts[2]);
    }
    texts[3] = texts[0];
    // A player's creature past the early levels keeps the reminders it has.
    if (level > kMaxRemindedLevel) {
        return;
    }
    const std::array<const char*, 4> bodies{texts[0].GetChars(), texts[1].GetChars(), texts[2].GetChars(),
                                            texts[3].GetChars()};
    ScheduleReminderNotifications(bodies);
}

CQVSCreature* CServerAppCore::FindLocalPlayerCreature() const
{
    const CQVSPlayer* const local = FindLocalPlayer();
    CGameObject* object = nullptr;
    if (local != nullptr && objectTable) {
        objectTable->GetObject(local->GetControlledObject(), object);
    }
    return object != nullptr ? object->AsServerCreature() : nullptr;
}
