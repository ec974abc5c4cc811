// The engine's localised string: a talk-table string reference plus any number
// of local forms, one per language and gender. Object names, descriptions,
// journal entries and conversation lines are read as CExoLocText from field
// files and carried in game messages. A form is looked up locally first and
// then in the talk table, and a form fetched from the table can be kept as a
// local entry so that later look-ups need not go back to it.
//
// A form's id is 2 x language + gender; language 0 has one form, id 0,
// whatever the gender.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"

class CExoLocText;

struct CExoLocTextEntry {
    std::int32_t id = 0;
    CExoText text;
};

// The local forms, in the order they were added; at most one per id.
class CExoLocTextInternal {
public:
    CExoLocTextInternal() = default;
    CExoLocTextInternal(const CExoLocTextInternal&) = delete;
    CExoLocTextInternal& operator=(const CExoLocTextInternal&) = delete;
    // Take the other's entries and flag; the other is left without either.
    CExoLocTextInternal(CExoLocTextInternal&& other) noexcept;
    CExoLocTextInternal& operator=(CExoLocTextInternal&& other) noexcept;

    // Replaces the text of the id's entry or appends one.
    void SetEntry(std::int32_t id, CExoText text);
    // Null when there is no entry of the id.
    const CExoText* GetEntry(std::int32_t id) const;
    void RemoveEntry(std::int32_t id);
    void RemoveAll();
    // Null when the index is not below the count.
    const CExoLocTextEntry* GetEntryByIndex(int index) const;
    // 0 when the index is not below the count.
    int GetEntryLength(int index) const;
    // Replaces every entry and the flag by copies of the other's.
    void CopyFrom(const CExoLocTextInternal& other);
    // Same count, and the other gives each of these entries' texts for its
    // language and gender.
    bool EntriesEqual(const CExoLocText& other) const;

    int GetCount() const { return m_count; }
    bool HasTalkTableCopies() const { return m_talkTableCopies; }
    void SetTalkTableCopies() { m_talkTableCopies = true; }

private:
    // The first form is held in this object, the rest in an array: a value
    // read from a file usually has one form, which then costs no allocation
    // but its text's.
    static constexpr int kInlineEntries = 1;

    CExoLocTextEntry& At(int index)
    {
        return index < kInlineEntries ? m_inline[static_cast<std::size_t>(index)]
                                      : m_more[static_cast<std::size_t>(index - kInlineEntries)];
    }
    const CExoLocTextEntry& At(int index) const
    {
        return index < kInlineEntries ? m_inline[static_cast<std::size_t>(index)]
                                      : m_more[static_cast<std::size_t>(index - kInlineEntries)];
    }
    // The position of the id's entry; -1 when there is none.
    int IndexOf(std::int32_t id) const;
    void Append(CExoLocTextEntry entry);

    std::array<CExoLocTextEntry, kInlineEntries> m_inline;
    std::vector<CExoLocTextEntry> m_more;
    int m_count = 0;
    // Set once a form fetched from the talk table has been kept.
    bool m_talkTableCopies = false;
};

class CExoLocText {
public:
    // The string reference that names no talk-table text.
    static constexpr std::uint32_t kNoStringRef = 0xFFFFFFFF;

    CExoLocText();
    CExoLocText(const CExoLocText& other);
    CExoLocText& operator=(const CExoLocText& other);
    // Takes the other's forms and string reference without copying them;
    // the other is left as a fresh value.
    CExoLocText(CExoLocText&& other) noexcept;
    CExoLocText& operator=(CExoLocText&& other) noexcept;
    ~CExoLocText();

    // Equal string references and local forms that agree; a value holding
    // talk-table copies is only compared with one holding none by whether
    // that one has forms.
    bool operator==(const CExoLocText& other) const;
    bool operator!=(const CExoLocText& other) const;

    // The form for the language and gender: the local one, else the talk
    // table's, which is then kept when it is not empty. False when neither
    // exists.
    bool GetString(int language, CExoText& text, int gender);
    // The same without keeping the talk table's form.
    bool GetStringNoCache(int language, CExoText& text, int gender) const;
    // The local form only.
    bool GetLocalString(int language, CExoText& text, int gender) const;
    // Stores the form unless the talk table already gives that text.
    // Always true.
    bool SetString(int language, CExoText text, int gender);
    // Removes every form; the string reference and the talk-table-copies
    // flag stay.
    void ClearStrings();

    int GetStringCount() const;
    // The form at that position in the order added; false when the index is
    // not below the count.
    bool GetStringByIndex(int index, int& language, CExoText& text, int& gender) const;
    int GetStringLengthByIndex(int index) const;
    // Seconds to show the form (looked up without keeping a talk-table
    // form): 1 + 0.11 per character, 0 when it is empty or missing.
    float GetDisplayTime(int language, int gender) const;

    std::uint32_t GetStringRef() const { return m_stringRef; }
    void SetStringRef(std::uint32_t stringRef) { m_stringRef = stringRef; }

    // The id of a form: 2 x language + gender, 0 for language 0. Any gender
    // other than 0 counts as 1.
    static std::int32_t GetEntryId(int language, int gender);

private:
    // Looks the form up locally, then in the talk table; fromTalkTable tells
    // which answered.
    bool Find(int language, CExoText& text, int gender, bool& fromTalkTable) const;
    bool HasTalkTableCopies() const;

    // The local forms, held in the value: the many values that never hold
    // one (defaults, values about to be assigned) allocate nothing, and one
    // holding a single form allocates only its text.
    CExoLocTextInternal m_internal;
    std::uint32_t m_stringRef = kNoStringRef;
};
