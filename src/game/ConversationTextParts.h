// A conversation line written as several parts joined by "##" shows one
// part at a time: the server's conversation shows the line once for each
// part and the in-game director hands out the parts in order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"

// The parts of a line, split at each "##": a part ends before the "##" with
// the character just before it (the space joining the parts) left out, and
// the next starts past the "##" and the character after it. A line without
// "##", of more than kMaxConversationTextParts parts, or with a part that
// begins with "##" while more text follows, is one part: itself.
constexpr std::size_t kMaxConversationTextParts = 8;
std::vector<CExoText> SplitConversationText(const CExoText& text);

class ConversationTextParts {
public:
    // While parts of an earlier line remain, the next of them, whatever the
    // text; else the first part of the text, keeping its others for the
    // calls to come.
    CExoText Next(const CExoText& text);
    // The parts still to be handed out.
    std::int32_t GetRemaining() const { return m_remaining; }
    // No part remains.
    void Clear() { m_remaining = 0; }

private:
    std::array<CExoText, kMaxConversationTextParts> m_parts;
    std::int32_t m_count = 0;
    std::int32_t m_remaining = 0;
};
