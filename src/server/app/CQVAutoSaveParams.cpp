/*
 * Turns the autosave record into nested GFF structs and back. Writing opens a struct under the
 * parent, stores each field under a fixed label and ends with the status summary as a struct
 * inside it; reading asks for the same labels. The summary's flag word is split into one byte
 * field per flag, through the two bit helpers. A label changed on one side must change on the
 * other, or the field reads back as its default.
 */
#include "server/app/CQVAutoSaveParams.h"

#include <string>

#include "resources/CResGFF.h"
#include "resources/CResGFFStruct.h"

namespace {

// Answers 1 or 0, not the masked value: kCreditsNet is 0x0100, which cut down to a byte would be 0
// and lose the flag.
std::uint8_t Bit(std::uint16_t flags, std::uint16_t bit)
{
    return (flags & bit) != 0 ? 1 : 0;
}

// The flag of a one-byte field: set or cleared by it, kept without it.
void ReadBit(const CResGFF& file, const CResGFFStruct& gffStruct, const char* label, std::uint16_t bit,
             std::uint16_t& flags)
{
    bool found = false;
    // The current bit goes in as the default, so a missing field hands back what the flags already
    // hold.
    const std::uint8_t value = file.ReadUInt8(gffStruct, label, found, Bit(flags, bit));
    // Any nonzero byte sets the bit, and the other bits stay. With flags 0x0101, bit 0x0001 and a
    // stored 0, the result is 0x0100.
    flags = static_cast<std::uint16_t>(value != 0 ? (flags | bit) : (flags & ~bit));
}

} // namespace

bool CQVStatusSummary::WriteGff(CResGFF& file, const CResGFFStruct& parent) const
{
    CResGFFStruct summary;
    if (!file.WriteStruct(summary, parent, "STATUSSUMMARY", 0)) {
        return false;
    }
    bool written = file.WriteUInt8(summary, Bit(flags, kDisplayPending), "DISPLAYSPENDING");
    // The write stands left of && so that it runs even after an earlier one failed; the other way
    // round, the first failure would skip the remaining fields.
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
        // Labels count from 1: slots 0 to 5 become MOVIE1 to MOVIE6. Empty slots are written too,
        // so each movie keeps its position.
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
    // The summary goes inside this struct, not beside it, and is attempted even when a field above
    // failed.
    return statusSummary.WriteGff(file, params) && written;
}

void CQVStatusSummary::Read(const CResGFF& file, const CResGFFStruct& summary)
{
    // Each field's present value serves as its default, so reading merges into the record; found
    // is needed for the calls but not consulted.
    bool found = false;
    ReadBit(file, summary, "DISPLAYSPENDING", kDisplayPending, flags);
    ReadBit(file, summary, "ITEMRECEIVED", kItemReceived, flags);
    ReadBit(file, summary, "ITEMLOST", kItemLost, flags);
    ReadBit(file, summary, "JOURNAL", kJournal, flags);
    lightShift = file.ReadUInt8(summary, "LIGHTSHIFT", found, lightShift);
    darkShift = file.ReadUInt8(summary, "DARKSHIFT", found, darkShift);
    credits = file.ReadInt32(summary, "CREDITS", found, credits);
    ReadBit(file, summary, "CREDITSNET", kCreditsNet, flags);
    experience = file.ReadInt32(summary, "XP", found, experience);
    stealthExperience = file.ReadInt32(summary, "STEALTHXP", found, stealthExperience);
    ReadBit(file, summary, "SOUNDPENDING", kSoundPending, flags);
    ReadBit(file, summary, "LEVELUPSOUND", kLevelUpSound, flags);
    ReadBit(file, summary, "NEWQUESTSOUND", kNewQuestSound, flags);
    ReadBit(file, summary, "COMPLETESOUND", kCompleteSound, flags);
    suppressed = file.ReadInt32(summary, "SUPPRESSED", found, suppressed);
}

void CQVAutoSaveParams::Read(const CResGFF& file, const CResGFFStruct& params)
{
    bool found = false;
    // Unlike the summary, these fields fall back to empty or 0 rather than to the present value,
    // so nothing of an earlier read survives in them.
    loadMusic = file.ReadText(params, "LOADMUSIC", found, CExoText());
    startWaypoint = file.ReadText(params, "STARTWAYPOINT", found, CExoText());
    for (std::size_t slot = 0; slot < kMovieSlots; ++slot) {
        const std::string label = "MOVIE" + std::to_string(slot + 1);
        movies[slot] = file.ReadText(params, label.c_str(), found, CExoText());
    }
    date.year = file.ReadUInt32(params, "TIME_YEAR", found, 0);
    date.month = file.ReadUInt8(params, "TIME_MONTH", found, 0);
    date.day = file.ReadUInt8(params, "TIME_DAY", found, 0);
    date.hour = file.ReadUInt8(params, "TIME_HOUR", found, 0);
    date.minute = file.ReadUInt16(params, "TIME_MINUTE", found, 0);
    date.second = file.ReadUInt16(params, "TIME_SECOND", found, 0);
    date.millisecond = file.ReadUInt16(params, "TIME_MILLISECOND", found, 0);
    pauseDay = file.ReadUInt32(params, "TIME_PAUSEDAY", found, 0);
    pauseTime = file.ReadUInt32(params, "TIME_PAUSETIME", found, 0);
    CResGFFStruct summary;
    // Without the summary struct the summary stays as it was; a record used again needs Reset
    // first if old counts must not carry over.
    if (file.ReadStruct(summary, params, "STATUSSUMMARY"))
        statusSummary.Read(file, summary);
}
