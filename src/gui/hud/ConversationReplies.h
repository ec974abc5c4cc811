// The rows a conversation panel shows for the server's reply list: each
// reply's text and its index among the line's links, at most the panel's 20
// rows.
#pragma once

#include <cstdint>
#include <vector>

#include "exobase/CExoText.h"
#include "server/app/ConversationPanelView.h"

void ConvertConversationReplies(const ConversationReplyListView& list, std::vector<CExoText>& texts,
                                std::vector<std::int32_t>& indices);
