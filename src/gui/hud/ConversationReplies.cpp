/*
 * Copies the first kMaxReplies replies into two parallel vectors, emptied beforehand, so that one
 * row number finds a reply's text and its link position; later replies are dropped.
 */
#include "gui/hud/ConversationReplies.h"

#include <algorithm>

#include "gui/hud/CQVGuiDialog.h"

void ConvertConversationReplies(const ConversationReplyListView& list, std::vector<CExoText>& texts,
                                std::vector<std::int32_t>& indices)
{
    const std::size_t count = std::min<std::size_t>(list.replies.size(), CQVGuiDialog::kMaxReplies);
    texts.clear();
    indices.clear();
    for (std::size_t row = 0; row < count; ++row) {
        texts.push_back(list.replies[row].text);
        indices.push_back(list.replies[row].linkPosition);
    }
}
