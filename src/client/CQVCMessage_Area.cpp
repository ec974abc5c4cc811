// The client's side of the small families beside the area message: the
// custom tokens of the talk table kept equal to the server's.
#include <vector>

#include "client/CQVCMessage.h"
#include "resources/CTlkTable.h"

namespace {

constexpr std::uint8_t kCustomTokenOne = 1;
constexpr std::uint8_t kCustomTokenAll = 2;

} // namespace

bool CQVCMessage::HandleCustomToken(std::uint8_t minor)
{
    CTlkTable* const table = GetTlkTable();
    if (minor == kCustomTokenOne) {
        const std::int32_t number = ReadInt32(32);
        const CExoText value = ReadText(32);
        if (IsReadPastEnd() || HasUnreadData()) {
            return false;
        }
        if (table != nullptr) {
            table->StoreCustomToken(number, value);
        }
        return true;
    }
    if (minor != kCustomTokenAll) {
        return false;
    }
    // Each token is kept only once all of it came; a count beyond the body
    // ends at the first one that did not.
    struct Token {
        std::int32_t number;
        CExoText value;
    };
    std::vector<Token> tokens;
    const std::uint32_t count = ReadUInt32(32);
    for (std::uint32_t index = 0; index < count && !IsReadPastEnd(); ++index) {
        Token token{ReadInt32(32), ReadText(32)};
        if (!IsReadPastEnd()) {
            tokens.push_back(std::move(token));
        }
    }
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    if (table != nullptr) {
        for (const Token& token : tokens) {
            table->StoreCustomToken(token.number, token.value);
        }
    }
    return true;
}
