// A player's character: read from an uploaded or vault character file or
// from a module's saved player list, written back into the server vault,
// and handed back to the client that uploaded it.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "exobase/CExoDiskFile.h"
#include "exobase/CExoSystem.h"
#include "game/CGameObjectTable.h"
#include "net/CNetLayer.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFList.h"
#include "resources/CResIFO.h"
#include "resources/GffFloatTriple.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerLog.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAreaId{"AreaId"};
constinit const CResGFFLabel kLabelClass{"Class"};
constinit const CResGFFLabel kLabelClassLevel{"ClassLevel"};
constinit const CResGFFLabel kLabelClassList{"ClassList"};
constinit const CResGFFLabel kLabelExperience{"Experience"};
constinit const CResGFFLabel kLabelFirstName{"FirstName"};
constinit const CResGFFLabel kLabelLastName{"LastName"};
constinit const CResGFFLabel kLabelObjectId{"ObjectId"};
constinit const CResGFFLabel kLabelPortrait{"Portrait"};
constinit const CResGFFLabel kLabelPortraitId{"PortraitId"};

constexpr std::uint16_t kTypeBic = 2015;
constexpr std::uint16_t kTypeIfo = 2014;
constexpr const char* kCharacterFileType = "BIC ";
constexpr const char* kPlayerInfoFileType = "IFO ";
constexpr const char* kVaultAlias = "SERVERVAULT:";
constexpr const char* kTempAlias = "TEMP:";
constexpr const char* kUploadedCharacter = "TEMP_CHAR";
constexpr const char* kDownloadFile = "TEMP:temp_charfile";
constexpr const char* kPlayerInfoName = "pifo";
constinit const CResGFFLabel kPlayerListLabel{"Mod_PlayerList"};
// A character file's base name is at most a resource name long.
constexpr std::size_t kMaxFileNameLength = 16;
// A file name's extension, the dot included (".bic").
constexpr std::size_t kExtensionLength = 4;
// The answer of a character read that found no file, or an empty one.
constexpr std::int32_t kNoCharacterFile = -1;
// The answer of a character whose statistics could not be read.
constexpr std::int32_t kUnreadableCharacter = -2;
// A player list's element numbers within a million.
constexpr std::size_t kMaxListIndexDigits = 6;

void Warn(int line, const CExoText& text)
{
    ReportServerWarning(line, __FILE__, text);
}

// A name that may become part of a vault path: only letters, digits, '_',
// '-' (and the apostrophe the lower-case set keeps) are left.
CExoText SafeFileName(const CExoText& name)
{
    CExoText safe = name;
    safe.StripInvalidCharacters(true, false, false);
    return safe;
}

std::size_t DigitCount(std::uint32_t value)
{
    return std::to_string(value).size();
}

// The names of the character files of the vault folder, lower-cased.
std::vector<std::string> ListCharacterFiles(const CExoText& folder)
{
    std::vector<std::string> names;
    CExoArray<CExoText> found;
    const CExoSystem* const system = GetExoSystem();
    if (system != nullptr && system->GetDirectoryContents(found, folder, kTypeBic, false, kDirectoryOrderFound)) {
        for (int index = 0; index < found.GetCount(); ++index) {
            names.emplace_back(found[index].ToLower().GetChars());
        }
    }
    return names;
}

// The first free file name for the base in the listed folder: the base,
// else a shortened base with 1, 2, ... after it, all within 16 characters.
std::string FreeFileName(std::string base, const std::vector<std::string>& listed)
{
    const auto taken = [&listed](const std::string& name) {
        for (const std::string& file : listed) {
            if (file == name + ".bic") {
                return true;
            }
        }
        return false;
    };
    std::string name = base;
    for (std::uint32_t suffix = 1; taken(name); ++suffix) {
        base = base.substr(0, kMaxFileNameLength - DigitCount(suffix));
        name = base + std::to_string(suffix);
    }
    return name;
}

bool ReadWholeFile(const CExoText& aliasedName, std::uint16_t type, std::vector<std::uint8_t>& bytes)
{
    CExoDiskFile file(aliasedName, type, "rb");
    if (!file.IsOpen()) {
        return false;
    }
    const std::int64_t size = file.GetSize();
    if (size < 0 || size > CQVSMessage::kMaxCharacterFileBytes) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    return file.Read(bytes.data(), 1, bytes.size()) == bytes.size();
}

// The file's bytes as written to the download file, which goes again.
bool ReadBackThroughDownloadFile(CResGFF& file, std::vector<std::uint8_t>& bytes)
{
    if (!file.SaveToFile(CExoText(kDownloadFile), kTypeBic)) {
        return false;
    }
    const bool read = ReadWholeFile(CExoText(kDownloadFile), kTypeBic, bytes);
    if (CExoResourceManager* const manager = GetExoResourceManager()) {
        manager->DeleteAliasedFile(CExoText(kDownloadFile), kTypeBic);
    }
    return read;
}

// A character file of the statistics a new creature reads from the struct;
// false when they are refused or could not be written.
bool WriteStatisticsFile(const CResGFF& source, const CResGFFStruct& owner, std::vector<std::uint8_t>& bytes)
{
    // The creature is only a holder for the statistics: it is never placed
    // and goes with this call.
    const auto creature = std::make_unique<CQVSCreature>();
    CQVSCreatureStatistics& statistics = creature->GetStatistics();
    if (statistics.Load(source, owner) != CQVSCreatureStatistics::kLoadOk) {
        return false;
    }
    CResGFF file;
    CResGFFStruct root;
    return file.CreateEmpty(root, CExoText(kCharacterFileType)) && statistics.Save(file, root) &&
           ReadBackThroughDownloadFile(file, bytes);
}

// The character file of the name, wherever the resources find it, as the
// statistics of a creature write it anew.
bool WriteNamedStatisticsFile(const CExoText& name, std::vector<std::uint8_t>& bytes)
{
    const CResGFF file(kTypeBic, CExoText(kCharacterFileType), CResName(name));
    CResGFFStruct root;
    return file.IsLoaded() && file.GetRootStruct(root) && WriteStatisticsFile(file, root, bytes);
}

// The classes and levels of the owner's "ClassList", at most the given
// count of them.
std::vector<CQVCharacterListEntry::ClassLevel> ReadClassLevels(const CResGFF& file, const CResGFFStruct& owner,
                                                               std::size_t most)
{
    std::vector<CQVCharacterListEntry::ClassLevel> levels;
    CResGFFList classList;
    if (!file.ReadList(classList, owner, kLabelClassList)) {
        return levels;
    }
    const std::uint32_t size = file.GetListSize(classList);
    bool found = false;
    for (std::uint32_t index = 0; index < size && levels.size() < most; ++index) {
        CResGFFStruct element;
        if (!file.GetListItem(element, classList, index)) {
            break;
        }
        levels.push_back({file.ReadInt32(element, kLabelClass, found, -1),
                          static_cast<std::uint8_t>(file.ReadInt16(element, kLabelClassLevel, found, 0))});
    }
    return levels;
}

// The list entry of the character file of the name (its names, portrait and
// classes); false when no character file of that name opens.
bool ReadListEntry(const CResName& name, std::uint8_t kind, CQVCharacterListEntry& entry)
{
    const CResGFF file(kTypeBic, CExoText(kCharacterFileType), name);
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return false;
    }
    bool found = false;
    entry.firstName = file.ReadLocText(root, kLabelFirstName, found, CExoLocText());
    entry.lastName = file.ReadLocText(root, kLabelLastName, found, CExoLocText());
    entry.resName = name;
    entry.kind = kind;
    entry.portraitId = file.ReadUInt16(root, kLabelPortraitId, found, CQVCharacterListEntry::kNamedPortrait);
    entry.portraitName = file.ReadResName(root, kLabelPortrait, found, CResName());
    entry.classes = ReadClassLevels(file, root, CQVCharacterListEntry::kMaxClasses);
    return true;
}

// What the read answers, with the vault folder made the newest directory
// source meanwhile, so that its files answer for their names; a folder that
// was a source before stays one. False when it cannot be a source.
template <typename Read>
bool ReadFromNewestSource(CExoResourceManager& manager, const CExoText& folder, Read read)
{
    const bool wasSource = manager.DeleteDirectorySource(folder);
    if (!manager.AddDirectorySource(folder)) {
        return false;
    }
    const bool answer = read();
    if (!wasSource) {
        manager.DeleteDirectorySource(folder);
    }
    return answer;
}

// Appends the characters of the vault folder.
void AddFolderCharacters(CExoResourceManager& manager, const CExoText& folder, std::uint8_t kind,
                         std::int32_t language, std::vector<CQVCharacterListEntry>& list)
{
    const std::vector<std::string> files = ListCharacterFiles(folder);
    if (files.empty()) {
        return;
    }
    ReadFromNewestSource(manager, folder, [&] {
        for (const std::string& file : files) {
            // The listing names files with their extension.
            const std::size_t stem = file.size() - kExtensionLength;
            CQVCharacterListEntry entry;
            if (file.size() > kExtensionLength && stem <= kMaxFileNameLength &&
                ReadListEntry(CResName(file.substr(0, stem).c_str()), kind, entry)) {
                AddCharacterListEntry(list, std::move(entry), language);
            }
        }
        return true;
    });
}

} // namespace

CExoText FreeCharacterFileName(const CExoText& name, const CExoText& folder)
{
    std::string base = SafeFileName(name).GetChars();
    base = base.substr(0, kMaxFileNameLength);
    if (base.empty()) {
        base.push_back('0');
    }
    return CExoText(FreeFileName(base, ListCharacterFiles(folder)).c_str());
}

bool ReadCharacterFileBytes(const CExoText& aliasedName, std::vector<std::uint8_t>& bytes)
{
    return ReadWholeFile(aliasedName, kTypeBic, bytes);
}

CExoText CQVSPlayer::GetCommunityName() const
{
    CServerExoApp* const server = GetServerExoApp();
    CNetLayer* const net = server != nullptr ? server->GetNetLayer() : nullptr;
    return net != nullptr ? net->GetPlayerStatus()->playerName : CExoText();
}

CExoText CQVSPlayer::GetVaultFolder() const
{
    // The connection names its own folder: nothing but letters and digits
    // of it reaches the path, so no separator, dot or colon can lead out.
    CExoText community = GetCommunityName();
    community.StripInvalidCharacters(false, false, false);
    return community.IsEmpty() ? CExoText() : CExoText(kVaultAlias) + community;
}

std::int32_t CQVSPlayer::ReadCharacterFile(const CExoText& name, CQVSCreature& creature)
{
    CResGFF file(kTypeBic, CExoText(kCharacterFileType), CResName(name));
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root) || file.GetFieldCount(root) <= 0) {
        Warn(__LINE__, CExoText("CQVSPlayer: no character file ") + name);
        return kNoCharacterFile;
    }
    characterFileName = CResName(name);
    if (creature.LoadInstance(file, root, 0) == 0) {
        return kUnreadableCharacter;
    }
    creature.SetHitPointsLeft(creature.GetHitPointsMax(0));
    return 0;
}

std::int32_t CQVSPlayer::LoadUploadedCharacter()
{
    auto creature = std::make_unique<CQVSCreature>();
    SetControlledCreature(creature->GetId());
    playerCreature = creature->GetId();
    characterKind = kCharacterUploaded;
    const std::int32_t result = ReadCharacterFile(CExoText(kUploadedCharacter), *creature);
    if (result != 0) {
        SetControlledCreature(kInvalidObjectId);
        playerCreature = kInvalidObjectId;
        return result;
    }
    creature->SetPlayerControlled(1, 0);
    // The object table keeps the creature from here on.
    creature.release();
    return 0;
}

std::int32_t CQVSPlayer::LoadVaultCharacter(const CExoText& name)
{
    auto creature = std::make_unique<CQVSCreature>();
    SetControlledCreature(creature->GetId());
    playerCreature = creature->GetId();
    characterKind = kCharacterVault;
    // The vault is read again, so that files written since are seen.
    if (CExoResourceManager* const manager = GetExoResourceManager()) {
        manager->DeleteDirectorySource(CExoText(kVaultAlias));
        manager->AddDirectorySource(CExoText(kVaultAlias));
    }
    const std::int32_t result = ReadCharacterFile(name, *creature);
    if (result != 0) {
        SetControlledCreature(kInvalidObjectId);
        playerCreature = kInvalidObjectId;
        return result;
    }
    creature.release();
    return 0;
}

std::int32_t CQVSPlayer::LoadCharacterFromPlayerList(std::int32_t index, std::int32_t placement,
                                                     std::int32_t factionCheck)
{
    CServerExoApp* const server = GetServerExoApp();
    CExoResourceManager* const manager = GetExoResourceManager();
    if (server == nullptr || manager == nullptr) {
        return 0;
    }
    const bool carried = index == -1;
    std::unique_ptr<CResGFF> carriedFile;
    CResGFF* file = nullptr;
    if (carried) {
        manager->AddDirectorySource(CExoText(kTempAlias));
        index = playerListIndex;
        carriedFile = std::make_unique<CResGFF>(kTypeIfo, CExoText(kPlayerInfoFileType), CResName(kPlayerInfoName));
        file = carriedFile.get();
    } else if (CQVSModule* const module = server->GetModule()) {
        file = module->GetRes();
    }
    const auto finish = [&](std::int32_t answer) {
        if (file != nullptr && !carried) {
            file->Unpin();
        }
        if (carried) {
            carriedFile.reset();
            manager->DeleteDirectorySource(CExoText(kTempAlias));
        }
        return answer;
    };
    if (file == nullptr || (!carried && file->Pin() == nullptr)) {
        file = nullptr;
        return finish(0);
    }
    CResGFFStruct root;
    CResGFFList list;
    CResGFFStruct element;
    if (!file->IsLoaded() || !file->GetRootStruct(root) || !file->ReadList(list, root, kPlayerListLabel) ||
        index < 0 || !file->GetListItem(element, list, static_cast<std::uint32_t>(index))) {
        return finish(0);
    }

    bool found = false;
    ObjectId id = file->ReadUInt32(element, kLabelObjectId, found, kInvalidObjectId);
    // A saved id never displaces a live object: the creature takes a new one.
    CGameObject* holder = nullptr;
    if (id != kInvalidObjectId && server->GetObjectTable() != nullptr) {
        server->GetObjectTable()->GetObject(id, holder);
    }
    if (holder != nullptr) {
        id = kInvalidObjectId;
    }
    const ObjectId areaId = file->ReadUInt32(element, kLabelAreaId, found, 0);
    auto creature = std::make_unique<CQVSCreature>(id);
    SetControlledCreature(creature->GetId());
    playerCreature = creature->GetId();
    creature->SetPlayerControlled(1, 0);
    if (creature->LoadInstance(*file, element, carried ? 0 : 1) == 0) {
        SetControlledCreature(kInvalidObjectId);
        playerCreature = kInvalidObjectId;
        return finish(0);
    }
    creature->ReadJournal(*file, element);
    restoredPlacement = !carried && placement != 0 ? 1 : 0;
    if (factionCheck != 0) {
        creature->JoinSavedFaction();
    }
    if (!carried) {
        creature->savedAreaId = areaId;
        creature->savedPosition = ReadFloatTriple(*file, element, kGffPosition, Vector{});
        creature->savedFacing = ReadFloatTriple(*file, element, kGffOrientation, Vector{1.0f, 0.0f, 0.0f});
        savedListIndex = index;
    }
    creature.release();
    return finish(1);
}

std::int32_t CQVSPlayer::GetSavedClassInfo(std::uint8_t capacity, std::uint8_t& count, std::int32_t* classes,
                                           std::uint8_t* levels, std::uint32_t& experience) const
{
    count = 0;
    CServerExoApp* const server = GetServerExoApp();
    CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
    CResIFO* const file = module != nullptr ? module->GetRes() : nullptr;
    if (file == nullptr || savedListIndex < 0 || file->Pin() == nullptr) {
        return 0;
    }
    CResGFFStruct root;
    CResGFFList list;
    CResGFFStruct element;
    if (!file->IsLoaded() || !file->GetRootStruct(root) || !file->ReadList(list, root, kPlayerListLabel) ||
        !file->GetListItem(element, list, static_cast<std::uint32_t>(savedListIndex))) {
        file->Unpin();
        return 0;
    }
    bool found = false;
    experience = file->ReadUInt32(element, kLabelExperience, found, 0);
    // The caller's arrays hold capacity entries, whatever the file says.
    for (const CQVCharacterListEntry::ClassLevel& entry : ReadClassLevels(*file, element, capacity)) {
        classes[count] = entry.classId;
        levels[count] = entry.level;
        ++count;
    }
    file->Unpin();
    return 1;
}

void CQVSPlayer::ListVaultCharacters(std::vector<CQVCharacterListEntry>& list) const
{
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr) {
        return;
    }
    const CExoText folder = GetVaultFolder();
    if (!folder.IsEmpty()) {
        AddFolderCharacters(*manager, folder, CQVCharacterListEntry::kKindOwnVault, GetLanguage(), list);
    }
    AddFolderCharacters(*manager, CExoText(kVaultAlias), CQVCharacterListEntry::kKindVault, GetLanguage(), list);
}

bool CQVSPlayer::BuildCharacterFile(CResGFF& file) const
{
    CQVSCreature* const creature = FindServerCreature(GetControlledObject());
    CResGFFStruct root;
    if (creature == nullptr || !file.CreateEmpty(root, CExoText(kCharacterFileType))) {
        return false;
    }
    // The file keeps the creature as it is under its disguise; the live
    // creature stays disguised.
    return creature->SaveUndisguisedToGff(file, root);
}

bool CQVSPlayer::SaveCharacter()
{
    if (characterKind != kCharacterVault && characterKind != kCharacterOwnVault) {
        return false;
    }
    CResGFF file;
    if (!BuildCharacterFile(file)) {
        return false;
    }
    CExoResourceManager* const manager = GetExoResourceManager();
    const CExoText folder = GetVaultFolder();
    const CExoText kept = SafeFileName(characterFileName.GetText());
    if (!kept.IsEmpty()) {
        const CExoText path = characterKind == kCharacterOwnVault
                                  ? (folder.IsEmpty() ? CExoText() : folder + CExoText("\\") + kept)
                                  : CExoText(kVaultAlias) + kept;
        if (!path.IsEmpty() && file.SaveToFile(path, kTypeBic)) {
            characterFileName = CResName(kept);
            if (manager != nullptr) {
                manager->RebuildDirectorySource(CExoText(kVaultAlias));
            }
            return true;
        }
    }

    // A new file of the player's own folder, named after the character.
    characterKind = kCharacterOwnVault;
    const CQVSCreature* const creature = FindServerCreature(GetControlledObject());
    if (folder.IsEmpty() || creature == nullptr) {
        return false;
    }
    if (manager != nullptr) {
        manager->MakeDirectory(folder);
    }
    const std::string name = FreeCharacterFileName(creature->GetStatistics().GetFullName(), folder).GetChars();
    if (!file.SaveToFile(folder + CExoText("\\") + CExoText(name.c_str()), kTypeBic)) {
        Warn(__LINE__, CExoText("CQVSPlayer: the character file ") + CExoText(name.c_str()) +
                           CExoText(" could not be written to the vault"));
        characterFileName = CResName();
        return false;
    }
    characterFileName = CResName(name.c_str());
    if (manager != nullptr) {
        manager->RebuildDirectorySource(CExoText(kVaultAlias));
    }
    return true;
}

bool CQVSPlayer::SendCharacterFile(bool download)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSMessage* const message = server != nullptr ? server->GetMessageObject() : nullptr;
    const CQVSCreature* const creature = FindServerCreature(GetControlledObject());
    CResGFF file;
    std::vector<std::uint8_t> bytes;
    if (message == nullptr || creature == nullptr || !BuildCharacterFile(file) ||
        !ReadBackThroughDownloadFile(file, bytes)) {
        return false;
    }
    const CExoLocText& first = creature->GetStatistics().FirstName;
    const CExoLocText& last = creature->GetStatistics().LastName;
    return download ? message->SendCharacterDownload(GetPlayerId(), first, last, bytes)
                    : message->SendCharacterToLocalVault(GetPlayerId(), first, last, bytes);
}

bool CQVSPlayer::BuildRequestedCharacterFile(std::uint8_t kind, const CExoText& name,
                                             std::vector<std::uint8_t>& bytes) const
{
    CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr) {
        return false;
    }
    switch (kind) {
    case kRequestAnyCharacter:
        return WriteNamedStatisticsFile(name, bytes);
    case kRequestListedCharacter: {
        std::int32_t index = 0;
        CServerExoApp* const server = GetServerExoApp();
        CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
        CResIFO* const file = module != nullptr ? module->GetRes() : nullptr;
        if (!ParsePlayerListIndex(name, index) || file == nullptr || file->Pin() == nullptr) {
            return false;
        }
        CResGFFStruct root;
        CResGFFList list;
        CResGFFStruct element;
        const bool written = file->IsLoaded() && file->GetRootStruct(root) &&
                             file->ReadList(list, root, kPlayerListLabel) &&
                             file->GetListItem(element, list, static_cast<std::uint32_t>(index)) &&
                             WriteStatisticsFile(*file, element, bytes);
        file->Unpin();
        return written;
    }
    case kRequestOwnVaultCharacter: {
        // Only a file the folder itself holds answers: the name is not
        // looked for in the other sources.
        const CExoText folder = GetVaultFolder();
        const std::string wanted = std::string(name.ToLower().GetChars()) + ".bic";
        const std::vector<std::string> files = folder.IsEmpty() ? std::vector<std::string>() : ListCharacterFiles(folder);
        if (std::find(files.begin(), files.end(), wanted) == files.end()) {
            return false;
        }
        return ReadFromNewestSource(*manager, folder, [&] { return WriteNamedStatisticsFile(name, bytes); });
    }
    default:
        return false;
    }
}

bool ParsePlayerListIndex(const CExoText& name, std::int32_t& index)
{
    const std::string digits = name.GetChars();
    if (digits.empty() || digits.size() > kMaxListIndexDigits ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    index = std::stoi(digits);
    return true;
}
