// The text of an edit box: an edit buffer shown with a trailing "_" while
// the cursor mark is on. The box sets its maximum length and feeds it typed
// characters.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "gui/CQVGuiText.h"

class CQVGuiEditText : public CQVGuiText {
public:
    static constexpr std::int16_t kNoLimit = -1;

    // Drops the buffer's last character.
    void Backspace();
    // Appends as much of the text as the maximum length leaves room for.
    void AppendText(const CExoText& text);
    void SetText(const CExoText& text);
    void SetCursorShown(bool shown);

    void SetMaxLength(std::int16_t length) { m_maxLength = length; }
    std::int16_t GetMaxLength() const { return m_maxLength; }
    const CExoText& GetBuffer() const { return m_buffer; }
    bool IsCursorShown() const { return m_cursorShown; }

private:
    void Show();

    std::int16_t m_maxLength = kNoLimit;
    bool m_cursorShown = false;
    CExoText m_buffer;
};
