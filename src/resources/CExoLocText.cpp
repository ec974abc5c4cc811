#include "resources/CExoLocText.h"

#include <algorithm>
#include <utility>

#include "resources/CTlkTable.h"

namespace {

// A form is shown for a second plus this long per character.
constexpr float kDisplaySecondsBase = 1.0f;
constexpr float kDisplaySecondsPerCharacter = 0.11f;

int GenderOfId(std::int32_t id)
{
    return id % 2;
}

int LanguageOfId(std::int32_t id)
{
    return id / 2;
}

} // namespace

void CExoLocTextInternal::SetEntry(std::int32_t id, CExoText text)
{
    for (CExoLocTextEntry& entry : m_entries) {
        if (entry.id == id) {
            entry.text = std::move(text);
            return;
        }
    }
    m_entries.push_back(CExoLocTextEntry{id, std::move(text)});
}

const CExoText* CExoLocTextInternal::GetEntry(std::int32_t id) const
{
    for (const CExoLocTextEntry& entry : m_entries) {
        if (entry.id == id) {
            return &entry.text;
        }
    }
    return nullptr;
}

void CExoLocTextInternal::RemoveEntry(std::int32_t id)
{
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [id](const CExoLocTextEntry& e) { return e.id == id; });
    if (entry != m_entries.end()) {
        m_entries.erase(entry);
    }
}

void CExoLocTextInternal::RemoveAll()
{
    m_entries.clear();
}

const CExoLocTextEntry* CExoLocTextInternal::GetEntryByIndex(int index) const
{
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return &m_entries[static_cast<std::size_t>(index)];
}

int CExoLocTextInternal::GetEntryLength(int index) const
{
    const CExoLocTextEntry* const entry = GetEntryByIndex(index);
    return entry ? entry->text.Length() : 0;
}

void CExoLocTextInternal::CopyFrom(const CExoLocTextInternal& other)
{
    m_entries = other.m_entries;
    m_talkTableCopies = other.m_talkTableCopies;
}

bool CExoLocTextInternal::EntriesEqual(const CExoLocText& other) const
{
    if (GetCount() != other.GetStringCount()) {
        return false;
    }
    for (const CExoLocTextEntry& entry : m_entries) {
        // A form the other value lacks differs even from an empty one here;
        // otherwise the answer would depend on the order of the operands.
        CExoText otherText;
        if (!other.GetStringNoCache(LanguageOfId(entry.id), otherText, GenderOfId(entry.id)) ||
            otherText != entry.text) {
            return false;
        }
    }
    return true;
}

CExoLocText::CExoLocText() = default;

CExoLocText::CExoLocText(const CExoLocText& other) : m_stringRef(other.m_stringRef)
{
    if (other.m_internal) {
        GetInternal().CopyFrom(*other.m_internal);
    }
}

CExoLocText& CExoLocText::operator=(const CExoLocText& other)
{
    if (this == &other) {
        return *this;
    }
    if (other.m_internal) {
        GetInternal().CopyFrom(*other.m_internal);
    } else {
        m_internal.reset();
    }
    m_stringRef = other.m_stringRef;
    return *this;
}

CExoLocText::CExoLocText(CExoLocText&& other) noexcept
    : m_internal(std::move(other.m_internal)), m_stringRef(other.m_stringRef)
{
    other.m_stringRef = kNoStringRef;
}

CExoLocText& CExoLocText::operator=(CExoLocText&& other) noexcept
{
    if (this != &other) {
        m_internal = std::move(other.m_internal);
        m_stringRef = other.m_stringRef;
        other.m_stringRef = kNoStringRef;
    }
    return *this;
}

CExoLocText::~CExoLocText() = default;

CExoLocTextInternal& CExoLocText::GetInternal()
{
    if (!m_internal) {
        m_internal = std::make_unique<CExoLocTextInternal>();
    }
    return *m_internal;
}

bool CExoLocText::HasTalkTableCopies() const
{
    return m_internal && m_internal->HasTalkTableCopies();
}

bool CExoLocText::operator==(const CExoLocText& other) const
{
    const bool copies = HasTalkTableCopies();
    const bool otherCopies = other.HasTalkTableCopies();
    if (copies && !otherCopies && other.GetStringCount() > 0) {
        return false;
    }
    if (!copies && otherCopies && GetStringCount() > 0) {
        return false;
    }
    if (!copies && !otherCopies &&
        (m_internal ? !m_internal->EntriesEqual(other) : other.GetStringCount() != 0)) {
        return false;
    }
    return m_stringRef == other.m_stringRef;
}

bool CExoLocText::operator!=(const CExoLocText& other) const
{
    return !(*this == other);
}

std::int32_t CExoLocText::GetEntryId(int language, int gender)
{
    return language == 0 ? 0 : 2 * language + (gender != 0 ? 1 : 0);
}

bool CExoLocText::Find(int language, CExoText& text, int gender, bool& fromTalkTable) const
{
    fromTalkTable = false;
    const CExoText* const local =
        m_internal ? m_internal->GetEntry(GetEntryId(language, gender)) : nullptr;
    if (local != nullptr) {
        text = *local;
        return true;
    }
    CTlkTable* const table = GetTlkTable();
    // Language 0 has only the main form; the others ask for the gender's.
    const auto variant = static_cast<std::uint8_t>(GenderOfId(GetEntryId(language, gender)));
    CTlkEntry entry;
    if (table == nullptr || !table->FetchVariant(m_stringRef, entry, variant)) {
        return false;
    }
    fromTalkTable = true;
    text = entry.text;
    return true;
}

bool CExoLocText::GetString(int language, CExoText& text, int gender)
{
    bool fromTalkTable = false;
    if (!Find(language, text, gender, fromTalkTable)) {
        return false;
    }
    if (fromTalkTable && !text.IsEmpty()) {
        CExoLocTextInternal& internal = GetInternal();
        internal.SetEntry(GetEntryId(language, gender), text);
        internal.SetTalkTableCopies();
    }
    return true;
}

bool CExoLocText::GetStringNoCache(int language, CExoText& text, int gender) const
{
    bool fromTalkTable = false;
    return Find(language, text, gender, fromTalkTable);
}

bool CExoLocText::GetLocalString(int language, CExoText& text, int gender) const
{
    const CExoText* const local =
        m_internal ? m_internal->GetEntry(GetEntryId(language, gender)) : nullptr;
    if (local == nullptr) {
        return false;
    }
    text = *local;
    return true;
}

bool CExoLocText::SetString(int language, CExoText text, int gender)
{
    const std::int32_t id = GetEntryId(language, gender);
    if (m_internal) {
        m_internal->RemoveEntry(id);
    }
    CExoText current;
    if (GetString(language, current, gender) && current == text) {
        return true;
    }
    GetInternal().SetEntry(id, std::move(text));
    return true;
}

void CExoLocText::ClearStrings()
{
    if (m_internal) {
        m_internal->RemoveAll();
    }
}

int CExoLocText::GetStringCount() const
{
    return m_internal ? m_internal->GetCount() : 0;
}

bool CExoLocText::GetStringByIndex(int index, int& language, CExoText& text, int& gender) const
{
    const CExoLocTextEntry* const entry =
        m_internal ? m_internal->GetEntryByIndex(index) : nullptr;
    if (entry == nullptr) {
        return false;
    }
    language = LanguageOfId(entry->id);
    gender = GenderOfId(entry->id);
    text = entry->text;
    return true;
}

int CExoLocText::GetStringLengthByIndex(int index) const
{
    return m_internal ? m_internal->GetEntryLength(index) : 0;
}

float CExoLocText::GetDisplayTime(int language, int gender) const
{
    CExoText text;
    if (!GetStringNoCache(language, text, gender) || text.IsEmpty()) {
        return 0.0f;
    }
    return kDisplaySecondsBase + kDisplaySecondsPerCharacter * static_cast<float>(text.Length());
}
