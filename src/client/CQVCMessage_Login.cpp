// The game start as the client takes part in it: the server's state, the
// character it uploads, the login and the module it builds.
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/CQVSPlayer.h"
#include "net/MessageMajor.h"
#include "resources/ReplacingDiskFile.h"

namespace {

// Minors count within their own major, so values repeat across families: 2 is both kStatusIdle and
// kModuleLoaded.
constexpr std::uint8_t kStatusLoaded = 1;
constexpr std::uint8_t kStatusIdle = 2;
constexpr std::uint8_t kStatusRunning = 3;
constexpr std::uint8_t kLoginCharacter = 1;
constexpr std::uint8_t kLoginRejoin = 15;
constexpr std::uint8_t kModuleLoaded = 2;
constexpr std::uint8_t kModuleSaveGame = 4;
constexpr std::uint8_t kModuleLoadGame = 5;
constexpr std::uint16_t kTypeBic = 2015;
// The one character name read from the device's own vault (a saved game's
// player); every other comes from the folder the front end wrote it to.
constexpr const char* kLocalVaultCharacter = "test";
constexpr const char* kLocalVaultFolder = "LOCALVAULT:";
constexpr const char* kTempFolder = "TEMP:";

} // namespace

// Status messages carry no data, so any leftover byte refuses them before the state changes. The
// stored serverState differs from the minor: loaded 1 gives 1, idle 2 gives 0, running 3 gives 2.
bool CQVCMessage::HandleServerStatus(std::uint8_t minor)
{
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    CClientAppCore& core = *m_app.GetCore();
    switch (minor) {
    case kStatusLoaded:
        core.serverState = 1;
        // The client itself asks for the module to run once the server reports it loaded.
        m_app.SendAdminText(CExoText("Module.Run"));
        return true;
    case kStatusIdle:
        core.serverState = 0;
        return true;
    case kStatusRunning:
        core.serverState = 2;
        // Both flags work once and are cleared when used. The skip is tested first, so when both
        // are set nothing is uploaded and the pending request stays set for a later running
        // status.
        if (core.skipCharacterUpload) {
            core.skipCharacterUpload = false;
        } else if (core.sendPendingCharacter) {
            // Cleared before the upload, so another running status does not send the character
            // again.
            core.sendPendingCharacter = false;
            SendCharacterByName(core.pendingCharacter);
        }
        return true;
    default:
        return false;
    }
}

bool CQVCMessage::SendCharacterByName(const CExoText& name)
{
    // Only the comparison ignores case; the name keeps its own spelling in the path. "Test"
    // becomes LOCALVAULT:Test, and "hero" becomes TEMP:hero.
    const CExoText path =
        CExoText(name.ToLower() == CExoText(kLocalVaultCharacter) ? kLocalVaultFolder : kTempFolder) + name;
    std::vector<std::uint8_t> bytes;
    // An empty file counts as a failed read, so no upload without content is sent from here.
    if (!ReadCharacterFileBytes(path, bytes) || bytes.empty()) {
        return false;
    }
    return SendCharacterData(bytes.data(), static_cast<std::uint32_t>(bytes.size()), false);
}

bool CQVCMessage::SendCharacterData(const std::uint8_t* bytes, std::uint32_t count, bool alternative)
{
    static constexpr std::uint8_t kLoginCharacterAlternative = 19;
    // The extra 4 bytes are the 32-bit count written ahead of the data.
    BeginWrite(static_cast<std::int32_t>(count) + 4, CQVMessage::kNoPlayer, 0);
    WriteUInt32(count, 32);
    WriteBytes(bytes, count);
    return Send(MessageMajor::Login, alternative ? kLoginCharacterAlternative : kLoginCharacter);
}

bool CQVCMessage::HandleLogin(std::uint8_t minor)
{
    static constexpr std::uint8_t kAccepted = 5;
    static constexpr std::uint8_t kNothingFollows = 6;
    static constexpr std::uint8_t kPlayerListEntry = 10;
    static constexpr std::uint8_t kNoStoredCharacter = 16;
    static constexpr std::uint8_t kIgnoredNumber = 18;
    switch (minor) {
    case kAccepted:
    case kNothingFollows:
    case kNoStoredCharacter:
        // These three answers carry no data. Only the accepted one changes anything: it sets
        // loginAccepted, without which HandleModuleDescription skips the module.
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        if (minor == kAccepted) {
            m_app.GetCore()->loginAccepted = true;
        }
        return true;
    case kPlayerListEntry: {
        // The saved module's entry for the player; the server admits the
        // player with it once asked to.
        const std::uint8_t classes = ReadUInt8(8);
        for (std::uint8_t index = 0; index < classes && !IsReadPastEnd(); ++index) {
            ReadInt32(32);
            ReadUInt8(8);
        }
        ReadUInt32(32);
        return !IsReadPastEnd() && !HasUnreadData();
    }
    case kIgnoredNumber:
        ReadUInt32(32);
        return !IsReadPastEnd();
    default:
        return false;
    }
}

bool CQVCMessage::HandleModule(std::uint8_t minor)
{
    static constexpr std::uint8_t kDescription = 1;
    static constexpr std::uint8_t kWorldTime = 3;
    static constexpr std::uint8_t kLoadGameStarted = 6;
    static constexpr std::uint8_t kUnloaded = 8;
    static constexpr std::uint8_t kCharacterToLocalVault = 10;
    static constexpr std::uint8_t kChangeStarted = 11;
    static constexpr std::uint8_t kRunningAgain = 12;
    static constexpr std::uint8_t kSaveProgress = 13;
    static constexpr std::uint8_t kIgnoredText = 14;
    if (IsReadPastEnd()) {
        return false;
    }
    CClientAppCore& core = *m_app.GetCore();
    switch (minor) {
    case kDescription:
        return HandleModuleDescription();
    case kWorldTime:
        return HandleModuleTime();
    case kLoadGameStarted:
        return true;
    case kUnloaded:
        m_app.UnloadModule();
        return true;
    case kCharacterToLocalVault:
        return HandleCharacterToLocalVault();
    case kChangeStarted:
        // Stays set until the kRunningAgain message clears it.
        core.moduleChange = true;
        return true;
    case kRunningAgain: {
        // The flag is read and the length checked before moduleChange is touched, so a malformed
        // message leaves the change in progress. The rejoin request goes out after the flag is
        // cleared.
        const bool rejoin = ReadBool();
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        core.moduleChange = false;
        if (rejoin) {
            SendRejoinRequest();
        }
        return true;
    }
    case kSaveProgress:
        return HandleSaveProgress();
    case kIgnoredText:
        ReadText(32);
        return !IsReadPastEnd();
    default:
        return false;
    }
}

bool CQVCMessage::HandleModuleDescription()
{
    CClientAppCore& core = *m_app.GetCore();
    // Before the login is accepted the module is none of the client's.
    if (!core.loginAccepted) {
        // Moves past the unread description, so the message still counts as handled.
        SkipToEnd();
        return true;
    }
    // Has to be taken before CreateModule, while clientModule still shows whether there was a
    // module. After a failed load only a module first made here is deleted; one that existed
    // before is kept.
    const bool made = core.clientModule == nullptr;
    CQVCModule& module = core.CreateModule();
    // The module reads its description straight from this message, and 0 means it failed.
    if (module.LoadModule(*this, &m_app) == 0) {
        if (made) {
            core.DeleteModule();
        }
        return false;
    }
    // The in-game interface gets ready for the module: from now on it shows
    // what the module's objects say.
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->SetUpForModule();
    }
    // The server is told only after the module has loaded and the director is set up; the panels
    // are created after that.
    SendModuleLoaded();
    m_app.CreateInGamePanels();
    return true;
}

// The flags byte says which parts follow, in the order phase, hour, day, month, year. Flags 0x12
// mean hour and year, so the message is 1 + 1 + 4 = 6 bytes long. Everything is read before the
// module is touched, so a short message changes no part of the time.
bool CQVCMessage::HandleModuleTime()
{
    static constexpr std::uint8_t kHasPhase = 0x1;
    static constexpr std::uint8_t kHasHour = 0x2;
    static constexpr std::uint8_t kHasDay = 0x4;
    static constexpr std::uint8_t kHasMonth = 0x8;
    static constexpr std::uint8_t kHasYear = 0x10;
    static constexpr std::uint8_t kDawn = 3;
    static constexpr std::uint8_t kDusk = 4;
    const std::uint8_t flags = ReadUInt8(8);
    std::uint8_t phase = 0;
    std::uint32_t phaseMs = 0;
    CQVCModule::Calendar calendar;
    if ((flags & kHasPhase) != 0) {
        phase = ReadUInt8(8);
        // Only dawn and dusk bring a 32-bit time with them; for other phases phaseMs stays 0, and
        // reading it would eat into the hour.
        if (phase == kDawn || phase == kDusk) {
            phaseMs = ReadUInt32(32);
        }
    }
    calendar.hour = (flags & kHasHour) != 0 ? ReadUInt8(8) : 0;
    calendar.day = (flags & kHasDay) != 0 ? ReadUInt8(8) : 0;
    calendar.month = (flags & kHasMonth) != 0 ? ReadUInt8(8) : 0;
    calendar.year = (flags & kHasYear) != 0 ? ReadUInt32(32) : 0;
    if (IsReadPastEnd()) {
        return false;
    }
    CQVCModule* const module = m_app.GetModule();
    // Without a module the message still counts as handled, since it was read in full.
    if (module == nullptr) {
        return true;
    }
    if ((flags & kHasPhase) != 0) {
        module->SetDayPhase(phase, phaseMs);
    }
    // Parts that were not sent hold 0 in the local calendar, so the flags are tested again here to
    // keep the module's own values for them.
    CQVCModule::Calendar& kept = module->calendar;
    kept.hour = (flags & kHasHour) != 0 ? calendar.hour : kept.hour;
    kept.day = (flags & kHasDay) != 0 ? calendar.day : kept.day;
    kept.month = (flags & kHasMonth) != 0 ? calendar.month : kept.month;
    kept.year = (flags & kHasYear) != 0 ? calendar.year : kept.year;
    return true;
}

// Stores a character the server sends back. Every path posts exactly one event, stored or refused,
// so whoever waits for the export hears of its end.
bool CQVCMessage::HandleCharacterToLocalVault()
{
    static constexpr std::int32_t kEventStored = 216;
    static constexpr std::int32_t kEventRefused = 217;
    // The two names are dropped but must be read to reach the count and the bytes behind them.
    ReadLocText();
    ReadLocText();
    const std::uint32_t count = ReadUInt32(32);
    const std::uint8_t* const bytes = ReadBytes(count);
    CClientAppCore& core = *m_app.GetCore();
    // Cleared ahead of the checks, so a malformed message also ends the wait.
    core.exportPending = false;
    if (IsReadPastEnd() || HasUnreadData()) {
        m_app.PostClientEvent(kEventRefused);
        return false;
    }
    // The file is named after the player's own creature, not after the
    // names the message brings.
    const CQVCCreature* const creature = m_app.GetPlayerCreature();
    const CExoText folder(kLocalVaultFolder);
    // Without a player creature the name is made from an empty text instead.
    const CExoText name =
        creature != nullptr ? creature->MakeCharacterFileName(folder) : FreeCharacterFileName(CExoText(), folder);
    if (!WriteCharacterFile(folder + name, bytes, count)) {
        m_app.PostClientEvent(kEventRefused);
        return false;
    }
    m_app.PostClientEvent(kEventStored);
    return true;
}

bool CQVCMessage::HandleSaveProgress()
{
    ReadUInt8(8);
    return !IsReadPastEnd() && !HasUnreadData();
}

bool CQVCMessage::HandleLoadBar(std::uint8_t minor)
{
    static constexpr std::uint8_t kStart = 1;
    static constexpr std::uint8_t kProgress = 2;
    static constexpr std::uint8_t kEnd = 3;
    static constexpr std::uint32_t kTotalUnchanged = 0xFFFFFFFF;
    // The minor is checked first because it decides how many numbers are read: one for the start,
    // two for progress and end.
    if (minor < kStart || minor > kEnd) {
        return false;
    }
    const std::uint32_t first = ReadUInt32(32);
    const std::uint32_t second = minor != kStart ? ReadUInt32(32) : 0;
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    // The server in the same process drives the visible bar itself; the
    // messages only keep the client's count of the load.
    CClientAppCore::LoadBarCount& count = m_app.GetCore()->loadBarCount;
    if (minor == kStart) {
        // A start replaces the whole record, so nothing of an earlier load is carried over.
        count = CClientAppCore::LoadBarCount{first, 0, 0, true};
    } else if (minor == kProgress) {
        count.step = first;
        // A total of 0xFFFFFFFF means no change: progress with 5 and 0xFFFFFFFF sets the step to 5
        // and leaves a total of 20 at 20.
        count.total = second != kTotalUnchanged ? second : count.total;
    } else {
        // The end's two numbers are dropped, and step and total keep their last values.
        count.active = false;
    }
    return true;
}

bool CQVCMessage::HandleSaveLoad(std::uint8_t minor)
{
    static constexpr std::uint8_t kError = 1;
    static constexpr std::uint8_t kOperationSave = 2;
    // Other minors are accepted without reading their data.
    if (minor != kError) {
        return true;
    }
    const std::uint8_t operation = ReadUInt8(8);
    const std::uint32_t error = ReadUInt32(32);
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    // Only a nonzero error from an operation other than a save ends the pending load; a failed
    // save leaves it alone.
    if (operation != kOperationSave && error != 0) {
        m_app.EndPendingLoad();
    }
    return true;
}

bool CQVCMessage::HandleShutDownServer(std::uint8_t)
{
    // The number is read only so that the length check can pass.
    ReadUInt32(32);
    return !IsReadPastEnd() && !HasUnreadData();
}

bool CQVCMessage::SendModuleLoaded()
{
    return SendEmpty(MessageMajor::Module, kModuleLoaded);
}

bool CQVCMessage::SendRejoinRequest()
{
    return SendEmpty(MessageMajor::Login, kLoginRejoin);
}

bool CQVCMessage::SendSaveGameRequest(std::uint32_t number, const CExoText& folder, const CExoText& name)
{
    // The 12 bytes are the 32-bit number and a 32-bit length for each text. A folder of 6
    // characters and a name of 4 give 22.
    BeginWrite(static_cast<std::int32_t>(folder.Length() + name.Length()) + 12, CQVMessage::kNoPlayer, 0);
    WriteUInt32(number, 32);
    WriteText(folder, 32);
    WriteText(name, 32);
    return Send(MessageMajor::Module, kModuleSaveGame);
}

// Same layout as SendSaveGameRequest, with the module in place of the name; the minor tells the
// two apart.
bool CQVCMessage::SendLoadGameRequest(std::uint32_t number, const CExoText& folder, const CExoText& module)
{
    BeginWrite(static_cast<std::int32_t>(folder.Length() + module.Length()) + 12, CQVMessage::kNoPlayer, 0);
    WriteUInt32(number, 32);
    WriteText(folder, 32);
    WriteText(module, 32);
    return Send(MessageMajor::Module, kModuleLoadGame);
}

bool CQVCMessage::WriteCharacterFile(const CExoText& path, const std::uint8_t* bytes, std::uint32_t count)
{
    ReplacingDiskFile file(path, kTypeBic);
    // The order of the tests matters: the file is written to only if it is open and there are
    // bytes to write. The item size is 1, so Write's result is compared as a byte count, and a
    // partial write counts as failed.
    const bool written = file.IsOpen() && bytes != nullptr && count > 0 &&
                         file.GetFile().Write(bytes, 1, count) == count;
    // Commit is called on failure too and is told the outcome; its answer, not the write's alone,
    // is the result.
    return file.Commit(written);
}
