/*
 * Keeps script variables in a list of entries identified by name and type together, so one name
 * can hold an int and a string at once. The getters search with Find and fall back to a default,
 * while the setters go through FindOrAdd, which adds what is missing. SetInt also hands its value
 * to UpdateJournal, which turns specially named variables into quest journal changes. SaveToGff
 * writes the entries as one list, and LoadFromGff feeds them back through the same setters and
 * FindOrAdd.
 */
#include "server/app/CQVScriptVarTable.h"

#include <string>

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CServerAppCore.h"

namespace {

constinit const CResGFFLabel kListLabel{"VarTable"};
constinit const CResGFFLabel kNameLabel{"Name"};
constinit const CResGFFLabel kTypeLabel{"Type"};
constinit const CResGFFLabel kValueLabel{"Value"};
// The id of the struct nested in a location's entry; the list's own elements are appended with 0.
constexpr std::uint32_t kLocationStructId = 1;
// The journal variables of a creature: the prefix, the character after the
// one following it that says which of the quest's values it sets, and where
// each kind's tag (up to 128 characters) starts.
constexpr const char* kJournalPrefix = "ZB_JOURNAL";
constexpr std::size_t kJournalPrefixLength = 10;
constexpr std::size_t kJournalKindAt = 11;
// Each start is 12, the place after the kind letter, plus the rest of that kind's word: 4 more
// characters for 'E', 3 for 'D' and 'T', 6 for 'P'.
constexpr std::size_t kStateTagAt = 16;
constexpr std::size_t kDateTagAt = 15;
constexpr std::size_t kPictureTagAt = 18;
constexpr std::size_t kMaxJournalTag = 128;

} // namespace

// Searches from the front, so the cost grows with the number of variables. The pointer leads into
// the list and should not be kept across an addition or removal.
const CQVScriptVarEntry* CQVScriptVarTable::Find(const CExoText& name, std::uint32_t type) const
{
    for (const CQVScriptVarEntry& entry : m_entries) {
        if (entry.type == type && entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// Answers null only when the variable is absent and create is false, which is why the setters use
// the result untested. The cast drops a const that Find added; this method may change its own
// entries.
CQVScriptVarEntry* CQVScriptVarTable::FindOrAdd(const CExoText& name, std::uint32_t type, bool create)
{
    if (const CQVScriptVarEntry* found = Find(name, type)) {
        return const_cast<CQVScriptVarEntry*>(found);
    }
    if (!create) {
        return nullptr;
    }
    CQVScriptVarEntry& entry = m_entries.emplace_back();
    entry.name = name;
    entry.type = type;
    return &entry;
}

// A missing variable looks the same to the caller as a stored 0.
std::int32_t CQVScriptVarTable::GetInt(const CExoText& name) const
{
    const CQVScriptVarEntry* entry = Find(name, CQVScriptVarEntry::kInt);
    return entry != nullptr ? entry->intValue : 0;
}

float CQVScriptVarTable::GetFloat(const CExoText& name) const
{
    const CQVScriptVarEntry* entry = Find(name, CQVScriptVarEntry::kFloat);
    return entry != nullptr ? entry->floatValue : 0.0f;
}

CExoText CQVScriptVarTable::GetString(const CExoText& name) const
{
    const CQVScriptVarEntry* entry = Find(name, CQVScriptVarEntry::kString);
    return entry != nullptr ? entry->stringValue : CExoText();
}

ObjectId CQVScriptVarTable::GetObject(const CExoText& name) const
{
    const CQVScriptVarEntry* entry = Find(name, CQVScriptVarEntry::kObject);
    return entry != nullptr ? entry->objectValue : kInvalidObjectId;
}

// Stores the value before telling the journal, and tells it on every call, even when the value has
// not changed.
void CQVScriptVarTable::SetInt(const CExoText& name, std::int32_t value, bool quiet)
{
    FindOrAdd(name, CQVScriptVarEntry::kInt, true)->intValue = value;
    UpdateJournal(name, value, quiet);
}

// Can be const because it changes the party's journal and not this table. It does nothing without
// an owner or a server core, or for names under 12 characters, which have no kind letter at
// position 11.
void CQVScriptVarTable::UpdateJournal(const CExoText& name, std::int32_t value, bool quiet) const
{
    const std::string text = name.GetChars();
    CServerAppCore* const core = GetServerAppCore();
    if (m_owner == nullptr || core == nullptr || text.size() <= kJournalKindAt ||
        text.compare(0, kJournalPrefixLength, kJournalPrefix) != 0) {
        return;
    }
    CQVSQuestJournal& journal = core->GetPartyState().GetQuestJournal();
    // The tag starts after the kind's own word: "ZB_JOURNAL?E????", "?D???",
    // "?T???", "?P??????".
    const auto tag = [&text](std::size_t start) {
        // A name that ends before its tag gives an empty tag; without the test, substr would throw
        // for a start beyond the end.
        return CExoText(start < text.size() ? text.substr(start, kMaxJournalTag).c_str() : "");
    };
    // In "ZB_JOURNAL_E1234abc" the letter at 11 is 'E' and the tag from 16 is "abc", so that
    // quest's state is set. Prefix and letter are matched with case: 'e' reaches the default and
    // leaves the journal alone.
    switch (text[kJournalKindAt]) {
    case 'E':
        journal.SetQuestState(tag(kStateTagAt), value, quiet);
        break;
    case 'D':
        journal.SetQuestDate(tag(kDateTagAt), static_cast<std::uint32_t>(value), quiet);
        break;
    case 'T':
        journal.SetQuestTime(tag(kDateTagAt), static_cast<std::uint32_t>(value), quiet);
        break;
    case 'P':
        journal.SetQuestPicture(tag(kPictureTagAt), value, quiet);
        break;
    default:
        break;
    }
}

void CQVScriptVarTable::SetFloat(const CExoText& name, float value)
{
    FindOrAdd(name, CQVScriptVarEntry::kFloat, true)->floatValue = value;
}

void CQVScriptVarTable::SetString(const CExoText& name, const CExoText& value)
{
    FindOrAdd(name, CQVScriptVarEntry::kString, true)->stringValue = value;
}

void CQVScriptVarTable::SetObject(const CExoText& name, ObjectId value)
{
    FindOrAdd(name, CQVScriptVarEntry::kObject, true)->objectValue = value;
}

// Stops at the first match: FindOrAdd keeps one entry per name and type, and the iterator is no
// longer valid after the erase. Entries of the same name but another type stay, and a missing one
// is no error.
void CQVScriptVarTable::Delete(const CExoText& name, std::uint32_t type)
{
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        if (entry->type == type && entry->name == name) {
            m_entries.erase(entry);
            return;
        }
    }
}

void CQVScriptVarTable::DeleteFloat(const CExoText& name)
{
    Delete(name, CQVScriptVarEntry::kFloat);
}

void CQVScriptVarTable::DeleteString(const CExoText& name)
{
    Delete(name, CQVScriptVarEntry::kString);
}

void CQVScriptVarTable::DeleteObject(const CExoText& name)
{
    Delete(name, CQVScriptVarEntry::kObject);
}

// Gives up at the first failed write, so after false the list in the file object may hold only the
// entries before it.
bool CQVScriptVarTable::SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    CResGFFList list;
    if (!file.WriteList(list, gffStruct, kListLabel)) {
        return false;
    }
    for (const CQVScriptVarEntry& entry : m_entries) {
        CResGFFStruct element;
        if (!file.AppendListItem(element, list, 0)) {
            return false;
        }
        // The type is saved beside the name because the form of "Value" depends on it; LoadFromGff
        // reads it first to pick the matching read.
        bool written = file.WriteText(element, entry.name, kNameLabel) &&
                       file.WriteUInt32(element, entry.type, kTypeLabel);
        switch (entry.type) {
        case CQVScriptVarEntry::kInt:
            written = written && file.WriteInt32(element, entry.intValue, kValueLabel);
            break;
        case CQVScriptVarEntry::kFloat:
            written = written && file.WriteFloat(element, entry.floatValue, kValueLabel);
            break;
        case CQVScriptVarEntry::kString:
            written = written && file.WriteText(element, entry.stringValue, kValueLabel);
            break;
        case CQVScriptVarEntry::kObject:
            written = written && file.WriteUInt32(element, entry.objectValue, kValueLabel);
            break;
        case CQVScriptVarEntry::kLocation: {
            CResGFFStruct location;
            written = written && file.WriteStruct(location, element, kValueLabel, kLocationStructId);
            // The location can be filled in only once its nested struct exists.
            if (written) {
                entry.locationValue.Save(file, location);
            }
            break;
        }
        default:
            break;
        }
        if (!written) {
            return false;
        }
    }
    return true;
}

// The table is not emptied first: a loaded variable replaces one with the same name and type, and
// the others stay. Without the list nothing changes.
void CQVScriptVarTable::LoadFromGff(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    CResGFFList list;
    if (!file.ReadList(list, gffStruct, kListLabel)) {
        return;
    }
    const std::uint32_t count = file.GetListSize(list);
    // Kept beside the loop, each label is looked up once for all the
    // variables.
    const CResGFFLabel nameLabel(kNameLabel);
    const CResGFFLabel typeLabel(kTypeLabel);
    const CResGFFLabel valueLabel(kValueLabel);
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (!file.GetListItem(element, list, index)) {
            continue;
        }
        // Overwritten by each read and not examined, so a missing field simply takes the default
        // passed to its read.
        bool found = false;
        const CExoText name = file.ReadText(element, nameLabel, found, CExoText());
        const std::uint32_t type = file.ReadUInt32(element, typeLabel, found, 0);
        switch (type) {
        case CQVScriptVarEntry::kInt:
            // Going through SetInt means a loaded journal variable also sets the journal, with
            // quiet passed as true.
            SetInt(name, file.ReadInt32(element, valueLabel, found, 0), true);
            break;
        case CQVScriptVarEntry::kFloat:
            SetFloat(name, file.ReadFloat(element, valueLabel, found, 0.0f));
            break;
        case CQVScriptVarEntry::kString:
            SetString(name, file.ReadText(element, valueLabel, found, CExoText()));
            break;
        case CQVScriptVarEntry::kObject:
            SetObject(name, file.ReadUInt32(element, valueLabel, found, 0));
            break;
        case CQVScriptVarEntry::kLocation: {
            CResGFFStruct location;
            // Entered before the struct is read, so a variable without a "Value" struct still
            // exists, holding whatever location the entry already had.
            CQVScriptVarEntry* entry = FindOrAdd(name, type, true);
            if (file.ReadStruct(location, element, valueLabel)) {
                entry->locationValue.Load(file, location);
            }
            break;
        }
        // An entry of any other type is dropped and the loop goes on with the next.
        default:
            break;
        }
    }
}
