// The labels field-file (CResGFF) reads ask for. A read takes a plain text,
// looked up in the file's label section at every read, or a CResGFFLabel: a
// label a loader keeps beside its loop, which remembers the label index its
// text resolved to in the file it was last used with, so that a loop reading
// the same labels from struct after struct looks each text up once per file.
//
// A kept label trusts its index only for the file and contents it came from
// (the file's serial) and while the file has as many labels as then: in
// another file, after the file reloaded or was made anew, or once a write
// added a label, the text is looked up again. Reads write into the kept
// label: one must not be used from two threads at once. The loaders keep
// theirs at file scope, made before the program starts (constinit), since
// the engine reads its field files on the game's thread only.
#pragma once

#include <cstdint>

class CResGFFLabel {
public:
    // The text is read up to its first 16 characters; it need not be
    // terminated after those. A null text is a label no field carries.
    explicit constexpr CResGFFLabel(const char* text)
        : m_text(text)
    {
    }

    constexpr const char* GetText() const { return m_text; }

private:
    friend class CResGFF;

    const char* m_text = nullptr;
    // The last resolution: 0 for none (no file has serial 0).
    mutable std::uint64_t m_fileSerial = 0;
    mutable std::uint32_t m_labelCount = 0;
    mutable std::uint32_t m_index = 0;
};

// The label argument of a read or a write: a plain text or a kept label,
// passed by value; a text costs a read nothing more than the text itself. A
// write takes the label's text.
class CResGFFLabelRef {
public:
    // Not explicit: every read takes a plain text or a kept label as it is.
    constexpr CResGFFLabelRef(const char* text)
        : m_text(text)
    {
    }
    constexpr CResGFFLabelRef(const CResGFFLabel& label)
        : m_text(label.GetText())
        , m_kept(&label)
    {
    }

    constexpr const char* GetText() const { return m_text; }
    // Null for a plain text.
    const CResGFFLabel* GetKept() const { return m_kept; }

private:
    const char* m_text = nullptr;
    const CResGFFLabel* m_kept = nullptr;
};
