/*
 * Holds a text in several languages and genders as a list of entries keyed by one id, backed by a
 * reference into the talk table for the forms the list lacks. A lookup tries the list first and
 * the table second; the non-const lookup also stores what the table gave as a new entry and raises
 * a flag that changes how two values compare. Entries keep the order in which they were added, the
 * first kInlineEntries in a fixed array and the rest in a vector, so the count must stay in step
 * with both.
 */
#include "resources/CExoLocText.h"

#include <algorithm>
#include <memory>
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

// Together with GenderOfId this undoes GetEntryId: id 7 gives language 3 and gender 1, id 6 the
// same language and gender 0.
int LanguageOfId(std::int32_t id)
{
    return id / 2;
}

} // namespace

CExoLocTextInternal::CExoLocTextInternal(CExoLocTextInternal&& other) noexcept
    : m_inline(std::move(other.m_inline))
    , m_more(std::move(other.m_more))
    , m_count(other.m_count)
    , m_talkTableCopies(other.m_talkTableCopies)
{
    other.m_more.clear();
    // The initialisers only copied the count, so without this the source would still claim entries
    // whose texts have been moved out.
    other.m_count = 0;
    other.m_talkTableCopies = false;
}

CExoLocTextInternal& CExoLocTextInternal::operator=(CExoLocTextInternal&& other) noexcept
{
    // On a self-move the loop below would build each entry from the one it has just destroyed.
    if (this != &other) {
        // Each inner entry is made anew from the other's, so that its text
        // takes the other's buffer as it is: an assignment would measure
        // the text first, and a value read from a file is moved into its
        // place once.
        for (std::size_t index = 0; index < m_inline.size(); ++index) {
            std::destroy_at(&m_inline[index]);
            std::construct_at(&m_inline[index], std::move(other.m_inline[index]));
        }
        m_more = std::move(other.m_more);
        m_count = other.m_count;
        m_talkTableCopies = other.m_talkTableCopies;
        // RemoveAll reads the source's own count to find the inline slots to reset, and leaves the
        // flag alone, which is why that is cleared separately.
        other.RemoveAll();
        other.m_talkTableCopies = false;
    }
    return *this;
}

int CExoLocTextInternal::IndexOf(std::int32_t id) const
{
    for (int index = 0; index < m_count; ++index) {
        if (At(index).id == id) {
            return index;
        }
    }
    return -1;
}

// Does not look for an entry with the same id; SetEntry does that before it calls here.
void CExoLocTextInternal::Append(CExoLocTextEntry entry)
{
    if (m_count < kInlineEntries) {
        // The free slot is made anew from the entry: a move, where an
        // assignment would measure the text first.
        CExoLocTextEntry& slot = m_inline[static_cast<std::size_t>(m_count)];
        std::destroy_at(&slot);
        std::construct_at(&slot, std::move(entry));
    } else {
        m_more.push_back(std::move(entry));
    }
    ++m_count;
}

void CExoLocTextInternal::SetEntry(std::int32_t id, CExoText text)
{
    const int index = IndexOf(id);
    if (index >= 0) {
        At(index).text = std::move(text);
        return;
    }
    Append(CExoLocTextEntry{id, std::move(text)});
}

// Null means there is no entry, which callers keep apart from an entry whose text is empty. The
// pointer leads into the list itself, so it must not be kept across a change to the entries.
const CExoText* CExoLocTextInternal::GetEntry(std::int32_t id) const
{
    const int index = IndexOf(id);
    return index >= 0 ? &At(index).text : nullptr;
}

void CExoLocTextInternal::RemoveEntry(std::int32_t id)
{
    const int index = IndexOf(id);
    if (index < 0) {
        return;
    }
    // The later entries move up one place, keeping their order.
    for (int later = index + 1; later < m_count; ++later) {
        At(later - 1) = std::move(At(later));
    }
    --m_count;
    // The count is already lowered and so is the index of the vacated last place. With
    // kInlineEntries + 1 entries before the call it now equals kInlineEntries, and the place to
    // drop is in the vector; with kInlineEntries before, it is the last inline slot, which is
    // reset to release its text.
    if (m_count >= kInlineEntries) {
        m_more.pop_back();
    } else {
        m_inline[static_cast<std::size_t>(m_count)] = CExoLocTextEntry{};
    }
}

void CExoLocTextInternal::RemoveAll()
{
    for (int index = 0; index < std::min(m_count, kInlineEntries); ++index) {
        m_inline[static_cast<std::size_t>(index)] = CExoLocTextEntry{};
    }
    m_more.clear();
    m_count = 0;
}

const CExoLocTextEntry* CExoLocTextInternal::GetEntryByIndex(int index) const
{
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return &At(index);
}

int CExoLocTextInternal::GetEntryLength(int index) const
{
    const CExoLocTextEntry* const entry = GetEntryByIndex(index);
    return entry ? entry->text.Length() : 0;
}

void CExoLocTextInternal::CopyFrom(const CExoLocTextInternal& other)
{
    // RemoveAll below would empty the source as well if both were the same object.
    if (this == &other) {
        return;
    }
    RemoveAll();
    for (int index = 0; index < other.m_count; ++index) {
        Append(other.At(index));
    }
    m_talkTableCopies = other.m_talkTableCopies;
}

bool CExoLocTextInternal::EntriesEqual(const CExoLocText& other) const
{
    // The loop walks only this side's entries, so extra ones on the other side would go unnoticed
    // without this check.
    if (GetCount() != other.GetStringCount()) {
        return false;
    }
    for (int index = 0; index < m_count; ++index) {
        const CExoLocTextEntry& entry = At(index);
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
    m_internal.CopyFrom(other.m_internal);
}

CExoLocText& CExoLocText::operator=(const CExoLocText& other)
{
    if (this == &other) {
        return *this;
    }
    m_internal.CopyFrom(other.m_internal);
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

bool CExoLocText::HasTalkTableCopies() const
{
    return m_internal.HasTalkTableCopies();
}

// Entries are compared only when neither side holds copies from the talk table. If just one side
// does, the values differ as soon as the other has entries of its own; if that other has none, or
// both sides hold copies, the string references alone decide. So a value that has merely been read
// through GetString still equals an unread one with the same reference and no entries.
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
    if (!copies && !otherCopies && !m_internal.EntriesEqual(other)) {
        return false;
    }
    return m_stringRef == other.m_stringRef;
}

bool CExoLocText::operator!=(const CExoLocText& other) const
{
    return !(*this == other);
}

// Language 0 has the single id 0 whatever the gender; for the others any non-zero gender counts as
// 1, so language 2 has ids 4 and 5.
std::int32_t CExoLocText::GetEntryId(int language, int gender)
{
    return language == 0 ? 0 : 2 * language + (gender != 0 ? 1 : 0);
}

bool CExoLocText::Find(int language, CExoText& text, int gender, bool& fromTalkTable) const
{
    fromTalkTable = false;
    const CExoText* const local = m_internal.GetEntry(GetEntryId(language, gender));
    // An entry with an empty text counts as found too, and hides the talk table's form.
    if (local != nullptr) {
        text = *local;
        return true;
    }
    CTlkTable* const table = GetTlkTable();
    if (table == nullptr) {
        return false;
    }
    // Language 0 has only the main form; the others ask for the gender's.
    const auto variant = static_cast<std::uint8_t>(GenderOfId(GetEntryId(language, gender)));
    CTlkEntry entry;
    if (!table->FetchVariant(m_stringRef, entry, variant)) {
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
    // An empty text is not stored, so the next call asks the table again.
    if (fromTalkTable && !text.IsEmpty()) {
        m_internal.SetEntry(GetEntryId(language, gender), text);
        m_internal.SetTalkTableCopies();
    }
    return true;
}

bool CExoLocText::GetStringNoCache(int language, CExoText& text, int gender) const
{
    bool fromTalkTable = false;
    return Find(language, text, gender, fromTalkTable);
}

// Never asks the talk table, but does find copies that an earlier GetString stored.
bool CExoLocText::GetLocalString(int language, CExoText& text, int gender) const
{
    const CExoText* const local = m_internal.GetEntry(GetEntryId(language, gender));
    if (local == nullptr) {
        return false;
    }
    text = *local;
    return true;
}

bool CExoLocText::SetString(int language, CExoText text, int gender)
{
    const std::int32_t id = GetEntryId(language, gender);
    // The old entry has to go first, or GetString below would find it instead of the talk table's
    // text.
    m_internal.RemoveEntry(id);
    CExoText current;
    // If the table already gives this text, GetString has stored it when not empty and nothing is
    // left to do. If the table says "Hail" and the new text is "Hello", the copy just stored is
    // overwritten below.
    if (GetString(language, current, gender) && current == text) {
        return true;
    }
    m_internal.SetEntry(id, std::move(text));
    return true;
}

// The string reference stays, so lookups can still be answered from the talk table.
void CExoLocText::ClearStrings()
{
    m_internal.RemoveAll();
}

// Counts stored talk table copies too, so a call to GetString can raise it.
int CExoLocText::GetStringCount() const
{
    return m_internal.GetCount();
}

// Leaves the outputs untouched when the index is out of range.
bool CExoLocText::GetStringByIndex(int index, int& language, CExoText& text, int& gender) const
{
    const CExoLocTextEntry* const entry = m_internal.GetEntryByIndex(index);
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
    return m_internal.GetEntryLength(index);
}

// A form of 20 characters gives 1 + 0.11 * 20 = 3.2 seconds; a missing or empty one gives 0,
// without the base second. The lookup stores nothing, so asking for the time does not change the
// value.
float CExoLocText::GetDisplayTime(int language, int gender) const
{
    CExoText text;
    if (!GetStringNoCache(language, text, gender) || text.IsEmpty()) {
        return 0.0f;
    }
    return kDisplaySecondsBase + kDisplaySecondsPerCharacter * static_cast<float>(text.Length());
}
