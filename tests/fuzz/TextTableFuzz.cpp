// Fuzzes the small per-language text files ("data/gamepad.txt" and the
// like) and the touch labels' text: an input is read as a text table, as
// written and with its UTF-8 folded, every entry looked up, and each entry
// and the whole input kept as a touch label keeps its text. The entries
// are also a conversation's reply list and its line: the panel's rows, and
// the line's "##" parts, each within the line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "exobase/TextTable.h"
#include "game/ConversationTextParts.h"
#include "gui/hud/ConversationReplies.h"
#include "gui/hud/IosLabel.h"

namespace {

constexpr std::size_t kMaxTouchText = 2048;

void CheckTouchText(const std::string& text)
{
    for (const bool asSpaces : {false, true}) {
        const CExoText kept = ConvertTouchText(CExoText(text.c_str()), asSpaces);
        const std::string_view chars(kept.GetChars());
        FuzzRequire(chars.size() <= kMaxTouchText);
        FuzzRequire(chars.empty() || chars.back() != '\n');
        FuzzRequire(!asSpaces || chars.find('\n') == std::string_view::npos);
    }
}

void CheckConversation(const TextTable& table, const std::string& line)
{
    ConversationReplyListView list;
    for (std::size_t row = 0; row < table.size(); ++row) {
        ConversationReplyView reply;
        reply.text = CExoText(table[row].c_str());
        reply.linkPosition = static_cast<std::int32_t>(row) - 1;
        list.replies.push_back(reply);
    }
    std::vector<CExoText> texts;
    std::vector<std::int32_t> indices;
    ConvertConversationReplies(list, texts, indices);
    FuzzRequire(texts.size() == indices.size() && texts.size() <= 20 && texts.size() <= table.size());

    const CExoText text(line.c_str());
    const std::size_t length = std::string_view(text.GetChars()).size();
    const std::vector<CExoText> split = SplitConversationText(text);
    FuzzRequire(!split.empty() && split.size() <= kMaxConversationTextParts);
    std::size_t total = 0;
    for (const CExoText& part : split)
        total += std::string_view(part.GetChars()).size();
    FuzzRequire(total <= length);
    ConversationTextParts parts;
    for (std::size_t call = 0; call < split.size(); ++call)
        FuzzRequire(std::string_view(parts.Next(text).GetChars()).size() <= length);
    FuzzRequire(parts.GetRemaining() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool convert : {false, true}) {
        const TextTable table = ReadTextTable(bytes, convert);
        std::size_t total = 0;
        for (std::size_t row = 0; row < table.size(); ++row) {
            FuzzRequire(table[row].size() <= kTextTableLineBytes);
            total += table[row].size();
            FuzzRequire(GetTextTableLine(table, static_cast<std::int32_t>(row), 0).size() <= table[row].size());
        }
        FuzzRequire(total <= size);
        FuzzRequire(GetTextTableEntry(table, static_cast<std::int32_t>(table.size()), 0)[0] == '\0');
        if (convert && !table.empty())
            CheckTouchText(table.front());
    }
    CheckTouchText(std::string(bytes));
    CheckConversation(ReadTextTable(bytes, false), std::string(bytes));
    return 0;
}
