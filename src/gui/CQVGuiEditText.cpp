#include "gui/CQVGuiEditText.h"

void CQVGuiEditText::Backspace()
{
    if (m_buffer.Length() == 0) {
        return;
    }
    m_buffer = m_buffer.Left(m_buffer.Length() - 1);
    Show();
}

void CQVGuiEditText::AppendText(const CExoText& text)
{
    CExoText added = text;
    if (m_maxLength >= 0) {
        // Edit boxes hold names and other fixed-size fields: the limit holds
        // after the append, not only before it.
        const int room = m_maxLength - m_buffer.Length();
        if (room <= 0) {
            return;
        }
        added = text.Left(room);
    }
    m_buffer = m_buffer + added;
    Show();
}

void CQVGuiEditText::SetText(const CExoText& text)
{
    m_buffer = text;
    Show();
}

void CQVGuiEditText::SetCursorShown(bool shown)
{
    m_cursorShown = shown;
    Show();
}

void CQVGuiEditText::Show()
{
    if (!m_cursorShown) {
        ShowText(m_buffer);
        return;
    }
    CExoText shown;
    shown.Format("%s_", m_buffer.GetChars());
    ShowText(shown);
}
