/*
 * Builds feedback lines by storing values in the talk table's custom tokens, fetching texts that
 * use them, joining the pieces and handing the line to the in-game director. The tokens live in
 * the talk table, not in this object, so a value must be stored before the fetch that needs it,
 * and the next store to the same number replaces it. The table is looked up once, at construction.
 */
#include "client/FeedbackText.h"

#include <array>
#include <charconv>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiInGameDirector.h"
#include "net/CQVMessage.h"
#include "resources/CQVTlkTable.h"
#include "resources/CTlkTable.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"

namespace {

// The damage pieces by amount entry; entries 0 to 2 are shown as one sum.
constexpr std::array<std::uint32_t, FeedbackText::kDamageTotalEntry> kDamagePieces = {
    1423, 1423, 1423, 1422, 1440, 1441, 1442, 1443, 1444, 1445, 1446, 1447, 1448, 41902,
};

} // namespace

ObjectId ReadReportObjectId(CQVMessage& message)
{
    return static_cast<ObjectId>(message.ReadUInt64());
}

// m_gameTable is cast from m_table, so m_table must stay declared first in the class: members are
// initialised in declaration order. The cast gives null for a null table as well as for a plain
// one.
FeedbackText::FeedbackText(CClientExoApp& app)
    : m_app(app), m_table(GetTlkTable()), m_gameTable(dynamic_cast<CQVTlkTable*>(m_table))
{
}

void FeedbackText::SetToken(std::int32_t n, const CExoText& text)
{
    if (m_table != nullptr) {
        m_table->StoreCustomToken(n, text);
    }
}

void FeedbackText::SetToken(std::int32_t n, std::int64_t value)
{
    if (m_table == nullptr) {
        return;
    }
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so 24 suffice and the
    // conversion cannot run out of room. No terminator is written; the length goes along instead.
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    m_table->StoreCustomToken(n, digits.data(), static_cast<std::uint32_t>(written.ptr - digits.data()));
}

void FeedbackText::SetTokens(std::initializer_list<TokenValue> values)
{
    std::int32_t n = 0;
    for (const TokenValue& value : values) {
        if (value.GetText() != nullptr) {
            SetToken(n, *value.GetText());
        } else if (value.GetCharacters() != nullptr) {
            SetToken(n, CExoText(value.GetCharacters()));
        } else {
            // A null character pointer also ends up here and is stored as 0, the default number.
            SetToken(n, value.GetNumber());
        }
        ++n;
    }
}

CExoText FeedbackText::Text(std::uint32_t stringRef) const
{
    return m_app.GetTlkString(stringRef);
}

CExoText FeedbackText::Template(std::uint32_t stringRef) const
{
    if (m_gameTable != nullptr) {
        m_gameTable->ResetVariant();
    }
    return m_app.GetTlkString(stringRef);
}

CExoText FeedbackText::Neutral(std::uint32_t stringRef) const
{
    // The creature stays detached afterwards; a caller that needs it for later texts must attach
    // it again.
    if (m_gameTable != nullptr) {
        m_gameTable->SetAttachedObject(nullptr);
    }
    return Template(stringRef);
}

CExoText FeedbackText::Raw(std::uint32_t stringRef) const
{
    return m_table != nullptr ? m_table->GetText(stringRef) : CExoText();
}

CExoText FeedbackText::Name(ObjectId id) const
{
    CExoText name;
    return m_app.GetObjectDisplayName(id, name) ? name : Text(kFallbackName);
}

CExoText FeedbackText::PlainName(ObjectId id) const
{
    CExoText name;
    m_app.GetObjectDisplayName(id, name);
    return name;
}

CExoText FeedbackText::FeatName(std::uint32_t feat) const
{
    const CQVRules* const rules = GetRules();
    const CQVFeatEntry* const entry = rules != nullptr ? rules->GetFeat(feat) : nullptr;
    // The sign is tested before the cast, since a name of -1 would turn into reference 4294967295.
    return entry != nullptr && entry->name >= 0 ? Text(static_cast<std::uint32_t>(entry->name)) : CExoText();
}

// The entry must be 0 to 13, as the array is indexed unchecked and the total, 14, has no piece.
// Entry 3 with amount 7 puts 7 in token 0 and fetches text 1422.
CExoText FeedbackText::DamagePiece(int entry, std::int64_t amount)
{
    SetToken(0, amount);
    return Template(kDamagePieces[static_cast<std::size_t>(entry)]);
}

bool FeedbackText::AppendValueText(std::int32_t value, std::uint32_t stringRef, std::string& line)
{
    if (value == 0) {
        return false;
    }
    AppendPiece(value, stringRef, line);
    return true;
}

// Overwrites token 0, so a template that needs its own token 0 must have it set after its pieces
// are built.
void FeedbackText::AppendPiece(std::int64_t value, std::uint32_t stringRef, std::string& line)
{
    SetToken(0, value);
    line += Template(stringRef).GetChars();
}

std::string FeedbackText::SumText(std::int32_t base, std::int32_t total)
{
    // Taken in 64 bits so that values far apart cannot overflow. Base 10 and total 15 give " 15
    // (10 + 5 ", total 7 gives " 7 (10 - 3 "; the bracket is left open for the caller.
    const std::int64_t difference = static_cast<std::int64_t>(total) - base;
    std::string sum = " ";
    sum += std::to_string(total);
    sum += " (";
    sum += std::to_string(base);
    sum += difference >= 0 ? " + " : " - ";
    sum += std::to_string(difference >= 0 ? difference : -difference);
    sum += " ";
    return sum;
}

void FeedbackText::AddLine(const std::string& line, std::uint8_t flag) const
{
    AddLine(CExoText(line.c_str(), static_cast<int>(line.size())), flag);
}

void FeedbackText::AddLine(const CExoText& line, std::uint8_t flag) const
{
    if (CQVGuiInGameDirector* const director = m_app.GetInGameGuiDirector()) {
        director->AddFeedbackMessage(line, kCategory, flag);
    }
}
