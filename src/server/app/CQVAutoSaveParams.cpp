#include "server/app/CQVAutoSaveParams.h"

#include <string>

#include "resources/CResGFF.h"
#include "resources/CResGFFStruct.h"

namespace {

std::uint8_t Bit(std::uint16_t flags, std::uint16_t bit)
{
    return (flags & bit) != 0 ? 1 : 0;
}

} // namespace

bool CQVStatusSummary::WriteGff(CResGFF& file, const CResGFFStruct& parent) const
{
    CResGFFStruct summary;
    if (!file.WriteStruct(summary, parent, "STATUSSUMMARY", 0)) {
        return false;
    }
    bool written = file.WriteUInt8(summary, Bit(flags, kDisplayPending), "DISPLAYSPENDING");
    written = file.WriteUInt8(summary, Bit(flags, kItemReceived), "ITEMRECEIVED") && written;
    written = file.WriteUInt8(summary, Bit(flags, kItemLost), "ITEMLOST") && written;
    written = file.WriteUInt8(summary, Bit(flags, kJournal), "JOURNAL") && written;
    written = file.WriteUInt8(summary, lightShift, "LIGHTSHIFT") && written;
    written = file.WriteUInt8(summary, darkShift, "DARKSHIFT") && written;
    written = file.WriteInt32(summary, credits, "CREDITS") && written;
    written = file.WriteUInt8(summary, Bit(flags, kCreditsNet), "CREDITSNET") && written;
    written = file.WriteInt32(summary, experience, "XP") && written;
    written = file.WriteInt32(summary, stealthExperience, "STEALTHXP") && written;
    written = file.WriteUInt8(summary, Bit(flags, kSoundPending), "SOUNDPENDING") && written;
    written = file.WriteUInt8(summary, Bit(flags, kLevelUpSound), "LEVELUPSOUND") && written;
    written = file.WriteUInt8(summary, Bit(flags, kNewQuestSound), "NEWQUESTSOUND") && written;
    written = file.WriteUInt8(summary, Bit(flags, kCompleteSound), "COMPLETESOUND") && written;
    return file.WriteInt32(summary, suppressed, "SUPPRESSED") && written;
}

bool CQVAutoSaveParams::WriteGff(CResGFF& file, const CResGFFStruct& parent) const
{
    CResGFFStruct params;
    if (!file.WriteStruct(params, parent, "AUTOSAVEPARAMS", 0)) {
        return false;
    }
    bool written = file.WriteText(params, loadMusic, "LOADMUSIC");
    written = file.WriteText(params, startWaypoint, "STARTWAYPOINT") && written;
    for (std::size_t slot = 0; slot < kMovieSlots; ++slot) {
        const std::string label = "MOVIE" + std::to_string(slot + 1);
        written = file.WriteText(params, movies[slot], label.c_str()) && written;
    }
    written = file.WriteUInt32(params, date.year, "TIME_YEAR") && written;
    written = file.WriteUInt8(params, date.month, "TIME_MONTH") && written;
    written = file.WriteUInt8(params, date.day, "TIME_DAY") && written;
    written = file.WriteUInt8(params, date.hour, "TIME_HOUR") && written;
    written = file.WriteUInt16(params, date.minute, "TIME_MINUTE") && written;
    written = file.WriteUInt16(params, date.second, "TIME_SECOND") && written;
    written = file.WriteUInt16(params, date.millisecond, "TIME_MILLISECOND") && written;
    written = file.WriteUInt32(params, pauseDay, "TIME_PAUSEDAY") && written;
    written = file.WriteUInt32(params, pauseTime, "TIME_PAUSETIME") && written;
    return statusSummary.WriteGff(file, params) && written;
}
