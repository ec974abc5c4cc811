/*
 * Cuts a line at its "##" marks and hands the parts out over successive calls, with m_remaining
 * telling Next whether to continue the stored line or split a new one.
 */
#include "game/ConversationTextParts.h"

#include <string_view>

namespace {

constexpr std::string_view kPartMark = "##";
// Past the "##", the character after it joins the parts and is skipped.
constexpr std::size_t kPartMarkStep = 3;

} // namespace

std::vector<CExoText> SplitConversationText(const CExoText& text)
{
    const std::string_view chars(text.GetChars());
    if (chars.find(kPartMark) == std::string_view::npos) {
        return {text};
    }
    std::vector<CExoText> parts;
    std::size_t start = 0;
    while (start <= chars.size()) {
        const std::size_t mark = chars.find(kPartMark, start);
        if (mark == std::string_view::npos) {
            parts.emplace_back(chars.data() + start, static_cast<int>(chars.size() - start));
        } else if (mark == start && mark + kPartMark.size() < chars.size()) {
            return {text};
        } else {
            // In "Hi. ## Go." the mark is at 4, so the part ends at 3 as "Hi." and the next starts
            // at 7.
            const std::size_t end = mark > start ? mark - 1 : mark;
            parts.emplace_back(chars.data() + start, static_cast<int>(end - start));
        }
        // This limit also keeps Next within the fixed m_parts array.
        if (parts.size() > kMaxConversationTextParts) {
            return {text};
        }
        if (mark == std::string_view::npos || mark + kPartMarkStep >= chars.size()) {
            break;
        }
        start = mark + kPartMarkStep;
    }
    return parts;
}

CExoText ConversationTextParts::Next(const CExoText& text)
{
    if (m_remaining > 0) {
        // With three parts, m_remaining runs 2, 1 and picks index 1, then 2.
        return m_parts[static_cast<std::size_t>(m_count - m_remaining--)];
    }
    const std::vector<CExoText> parts = SplitConversationText(text);
    // A single part is returned without being stored, so m_remaining stays 0.
    if (parts.size() < 2) {
        return parts.empty() ? text : parts.front();
    }
    for (std::size_t index = 0; index < parts.size(); ++index) {
        m_parts[index] = parts[index];
    }
    m_count = static_cast<std::int32_t>(parts.size());
    m_remaining = m_count - 1;
    return m_parts[0];
}
