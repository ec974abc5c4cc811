#include "resources/CExoLocText.h"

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

CExoLocTextInternal::~CExoLocTextInternal()
{
    RemoveAll();
}

void CExoLocTextInternal::SetEntry(std::int32_t id, const CExoText& text)
{
    for (CExoLinkedListPosition position = m_entries.GetHeadPos(); position != nullptr;
         m_entries.GetNext(position)) {
        CExoLocTextEntry* const entry = m_entries.GetAtPos(position);
        if (entry->id == id) {
            entry->text = text;
            return;
        }
    }
    m_entries.AddTail(new CExoLocTextEntry{id, text});
    ++m_count;
}

const CExoText* CExoLocTextInternal::GetEntry(std::int32_t id) const
{
    for (CExoLinkedListPosition position = m_entries.GetHeadPos(); position != nullptr;
         m_entries.GetNext(position)) {
        const CExoLocTextEntry* const entry = m_entries.GetAtPos(position);
        if (entry->id == id) {
            return &entry->text;
        }
    }
    return nullptr;
}

void CExoLocTextInternal::RemoveEntry(std::int32_t id)
{
    for (CExoLinkedListPosition position = m_entries.GetHeadPos(); position != nullptr;
         m_entries.GetNext(position)) {
        if (m_entries.GetAtPos(position)->id == id) {
            delete m_entries.Remove(position);
            --m_count;
            return;
        }
    }
}

void CExoLocTextInternal::RemoveAll()
{
    while (m_entries.GetCount() > 0) {
        delete m_entries.RemoveHead();
    }
    m_count = 0;
}

const CExoLocTextEntry* CExoLocTextInternal::GetEntryByIndex(int index) const
{
    if (index < 0 || index >= m_count) {
        return nullptr;
    }
    CExoLinkedListPosition position = m_entries.GetHeadPos();
    for (int step = 0; step < index; ++step) {
        m_entries.GetNext(position);
    }
    return m_entries.GetAtPos(position);
}

int CExoLocTextInternal::GetEntryLength(int index) const
{
    const CExoLocTextEntry* const entry = GetEntryByIndex(index);
    return entry ? entry->text.Length() : 0;
}

void CExoLocTextInternal::CopyFrom(const CExoLocTextInternal& other)
{
    RemoveAll();
    for (int index = 0; index < other.m_count; ++index) {
        const CExoLocTextEntry* const entry = other.GetEntryByIndex(index);
        SetEntry(entry->id, entry->text);
    }
    m_talkTableCopies = other.m_talkTableCopies;
}

bool CExoLocTextInternal::EntriesEqual(const CExoLocText& other) const
{
    if (m_count != other.GetStringCount()) {
        return false;
    }
    for (int index = 0; index < m_count; ++index) {
        const CExoLocTextEntry* const entry = GetEntryByIndex(index);
        CExoText otherText;
        other.GetStringNoCache(LanguageOfId(entry->id), otherText, GenderOfId(entry->id));
        if (otherText != entry->text) {
            return false;
        }
    }
    return true;
}

CExoLocText::CExoLocText() : m_internal(std::make_unique<CExoLocTextInternal>()) {}

CExoLocText::CExoLocText(const CExoLocText& other)
    : m_internal(std::make_unique<CExoLocTextInternal>()), m_stringRef(other.m_stringRef)
{
    m_internal->CopyFrom(*other.m_internal);
}

CExoLocText& CExoLocText::operator=(const CExoLocText& other)
{
    if (this != &other) {
        m_internal->CopyFrom(*other.m_internal);
        m_stringRef = other.m_stringRef;
    }
    return *this;
}

CExoLocText::~CExoLocText() = default;

bool CExoLocText::operator==(const CExoLocText& other) const
{
    const bool copies = m_internal->HasTalkTableCopies();
    const bool otherCopies = other.m_internal->HasTalkTableCopies();
    if (copies && !otherCopies && other.GetStringCount() > 0) {
        return false;
    }
    if (!copies && otherCopies && GetStringCount() > 0) {
        return false;
    }
    if (!copies && !otherCopies && !m_internal->EntriesEqual(other)) {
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
    if (const CExoText* const local = m_internal->GetEntry(GetEntryId(language, gender))) {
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
        m_internal->SetEntry(GetEntryId(language, gender), text);
        m_internal->SetTalkTableCopies();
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
    const CExoText* const local = m_internal->GetEntry(GetEntryId(language, gender));
    if (local == nullptr) {
        return false;
    }
    text = *local;
    return true;
}

bool CExoLocText::SetString(int language, const CExoText& text, int gender)
{
    const std::int32_t id = GetEntryId(language, gender);
    m_internal->RemoveEntry(id);
    CExoText current;
    if (GetString(language, current, gender) && current == text) {
        return true;
    }
    m_internal->SetEntry(id, text);
    return true;
}

void CExoLocText::ClearStrings()
{
    m_internal->RemoveAll();
}

int CExoLocText::GetStringCount() const
{
    return m_internal->GetCount();
}

bool CExoLocText::GetStringByIndex(int index, int& language, CExoText& text, int& gender) const
{
    const CExoLocTextEntry* const entry = m_internal->GetEntryByIndex(index);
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
    return m_internal->GetEntryLength(index);
}

float CExoLocText::GetDisplayTime(int language, int gender) const
{
    CExoText text;
    if (!GetStringNoCache(language, text, gender) || text.IsEmpty()) {
        return 0.0f;
    }
    return kDisplaySecondsBase + kDisplaySecondsPerCharacter * static_cast<float>(text.Length());
}
