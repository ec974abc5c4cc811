/*
 * Looks up numbered texts in up to seven file slots and expands the "<...>" tokens inside a text.
 * Open fills slot 0 and then the hash-sorted named tokens; OpenFile fills a single slot. A fetch
 * masks the reference, walks the slots in order and takes the first record not marked absent.
 * ExpandTokens copies literal characters and hands each token name to ExpandToken, which searches
 * the custom tokens or the named ones. Both lookups are binary searches, so the two vectors must
 * stay sorted. The expansion limits are shared by every table used on the same thread.
 */
#include "resources/CTlkTable.h"

#include <algorithm>
#include <string>

#include "exobase/CExoSystem.h"
#include "resources/C2DA.h"
#include "resources/CExoKeyTable.h"
#include "resources/CTlkFile.h"

namespace {

// Not owned: SetTlkTable only stores the pointer and destroys nothing, so whoever made the table
// must keep it alive while it is published here.
CTlkTable* g_tlkTable = nullptr;

// Only the low 24 bits of a string reference index the files.
constexpr std::uint32_t kStringIndexMask = 0x00FFFFFF;
constexpr const char* kFeminineSuffix = "F";
constexpr const char* kTokenTableName = "StringTokens";
constexpr const char* kCustomTokenPrefix = "CUSTOM";
constexpr int kCustomTokenPrefixLength = 6;
// The token columns: name, kind, parameter and four string references.
constexpr int kTokenKindColumn = 1;
constexpr int kTokenParameterColumn = 2;
// First of four neighbouring columns: LoadTokens adds the index 0-3, so the references come from
// columns 3 to 6.
constexpr int kTokenFirstStringColumn = 3;

// The expansion under way on this thread, across the nested expansions of
// token values, which may run on another table (the engine's own): its
// depth, and the characters written and tokens resolved so far.
struct ExpansionState {
    int depth = 0;
    std::size_t length = 0;
    int tokens = 0;
    // Once set, it ends the loops of all the nested expansions and makes new ones return at once,
    // until the outermost call resets the state.
    bool stopped = false;
};
thread_local ExpansionState t_expansion;

// Counts characters about to be written; false, and the expansion stops,
// when they would pass the limit.
bool SpendLength(std::size_t count)
{
    // The length never exceeds the limit, so the subtraction cannot wrap. With 16380 characters
    // spent, a count of 4 still fits and gives 16384, while a count of 5 stops the expansion and
    // adds nothing.
    if (t_expansion.stopped || count > CTlkTable::kMaxExpandedLength - t_expansion.length) {
        t_expansion.stopped = true;
        return false;
    }
    t_expansion.length += count;
    return true;
}

// A talk table whose file exists but cannot be read is named in the
// warnings log with what is wrong with it.
void ReportRefusedTalkTable(const CExoText& aliasedName, const CExoText& problem)
{
    CExoText warning;
    warning.Format("Talk table \"%s.tlk\" refused: %s", aliasedName.GetChars(), problem.GetChars());
    ReportExoWarning(__LINE__, __FILE_NAME__, warning.GetChars());
}

// Loading and lookup must both hash through here, or the binary search in ExpandToken would miss
// names that are in the table.
std::uint32_t HashTokenName(const CExoText& name)
{
    return ComputeStringCrc(name.GetChars(), static_cast<std::uint32_t>(name.Length()));
}

} // namespace

CTlkTable* GetTlkTable()
{
    return g_tlkTable;
}

CExoText GetTalkTableText(std::uint32_t stringRef)
{
    CTlkTable* const table = GetTlkTable();
    return table != nullptr ? table->GetText(stringRef) : CExoText();
}

void SetTlkTable(CTlkTable* table)
{
    g_tlkTable = table;
}

CTlkTable::CTlkTable() = default;

// Defined here, where CTlkFile is a complete type: the slots' unique_ptr members cannot delete the
// class that the header only declares.
CTlkTable::~CTlkTable() = default;

bool CTlkTable::Open(const CExoText& aliasedName)
{
    if (!OpenFile(aliasedName, 0)) {
        return false;
    }
    return LoadTokens();
}

bool CTlkTable::LoadTokens()
{
    // Cleared before the load, so a failed reload leaves no tokens rather than the old ones.
    m_tokens.clear();
    C2DA table(CResName(kTokenTableName), false);
    if (!table.LoadTable()) {
        return false;
    }
    m_tokens.reserve(static_cast<std::size_t>(table.GetRowCount()));
    for (int row = 0; row < table.GetRowCount(); ++row) {
        CTlkToken token;
        table.GetStringAt(row, 0, token.name);
        token.nameHash = HashTokenName(token.name);
        table.GetIntAt(row, kTokenKindColumn, token.kind);
        table.GetIntAt(row, kTokenParameterColumn, token.parameter);
        for (std::size_t index = 0; index < token.stringRefs.size(); ++index) {
            table.GetIntAt(row, kTokenFirstStringColumn + static_cast<int>(index),
                           token.stringRefs[index]);
        }
        m_tokens.push_back(std::move(token));
    }
    // Equal hashes keep their row order.
    std::stable_sort(m_tokens.begin(), m_tokens.end(), [](const CTlkToken& a, const CTlkToken& b) {
        return a.nameHash < b.nameHash;
    });
    return true;
}

bool CTlkTable::OpenFile(const CExoText& aliasedName, int slot)
{
    if (slot < 0 || slot >= kSlotCount || aliasedName.IsEmpty()) {
        return false;
    }
    Slot& target = m_slots[static_cast<std::size_t>(slot)];
    // The slot is emptied before the new file is tried, so any failure from here on leaves it
    // empty, not with its former files.
    target.main.reset();
    target.feminine.reset();

    auto main = std::make_unique<CTlkFile>(aliasedName);
    if (!main->IsOpen()) {
        return false;
    }
    CExoText problem;
    if (!main->ReadHeader(problem)) {
        ReportRefusedTalkTable(aliasedName, problem);
        return false;
    }
    const CExoText feminineName = aliasedName + kFeminineSuffix;
    auto feminine = std::make_unique<CTlkFile>(feminineName);
    if (feminine->IsOpen()) {
        // A companion that opens but has a bad header refuses the pair: the main file, though
        // already read, is not installed. Only a companion that does not open is tolerated.
        if (!feminine->ReadHeader(problem)) {
            ReportRefusedTalkTable(feminineName, problem);
            return false;
        }
        target.feminine = std::move(feminine);
    }
    target.main = std::move(main);
    return true;
}

// The slot is not checked here, so callers must pass 0 to 6. An empty slot gives null, which Fetch
// skips.
CTlkFile* CTlkTable::GetSlotFile(int slot, std::uint8_t variant) const
{
    const Slot& source = m_slots[static_cast<std::size_t>(slot)];
    if (variant == kVariantFeminine && source.feminine) {
        return source.feminine.get();
    }
    return source.main.get();
}

bool CTlkTable::Fetch(std::uint32_t stringRef, CTlkEntry& entry)
{
    // Tested on the whole reference, before masking: 0xFFFFFFFF would otherwise become the
    // ordinary index 0xFFFFFF.
    if (stringRef == kTlkNoStringRef || m_selectedVariant > kVariantFeminine) {
        entry.text = CExoText();
        entry.soundName = CResName();
        return true;
    }
    // At most two passes. The feminine pass already uses the main file of a slot without a
    // companion; if it finds nothing, the selection changes to main and the second pass ends at
    // the break.
    for (;;) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            CTlkFile* const file = GetSlotFile(slot, m_selectedVariant);
            CTlkFile::Record record;
            // For reference 0x01000005 the mask leaves index 5. A missing file, an index out of
            // range and a record flagged absent are treated alike, so a later slot can still
            // supply the entry.
            if (file == nullptr || !file->ReadRecord(stringRef & kStringIndexMask, record) ||
                (record.flags & CTlkFile::kFlagAbsent) != 0) {
                continue;
            }
            entry.soundLength =
                (record.flags & CTlkFile::kFlagSoundLength) != 0 ? record.soundLength : 0.0f;
            entry.soundName = CResName();
            if ((record.flags & CTlkFile::kFlagSoundName) != 0) {
                entry.soundName.SetFromRawBytes(record.soundName);
            }
            if ((record.flags & CTlkFile::kFlagText) == 0) {
                return true;
            }
            // The first usable record decides the result: when its text cannot be read, the later
            // slots are not tried.
            switch (file->ReadText(record, entry.text)) {
            case CTlkFile::TextResult::Read:
                return true;
            case CTlkFile::TextResult::BeyondEnd:
                // The text becomes the whole reference in decimal, upper bits included: 0x01000005
                // shows as 16777221.
                entry.text.Format("%u", static_cast<unsigned>(stringRef));
                entry.soundName = CResName();
                return false;
            case CTlkFile::TextResult::SeekFailed:
                entry.text = CExoText();
                entry.soundName = CResName();
                return false;
            }
        }
        if (m_selectedVariant != kVariantFeminine) {
            break;
        }
        // Missing from every "F" file: the main files hold the only form.
        m_selectedVariant = kVariantMain;
    }
    entry.text = CExoText();
    entry.soundName = CResName();
    return false;
}

bool CTlkTable::FetchVariant(std::uint32_t stringRef, CTlkEntry& entry, std::uint8_t variant)
{
    m_selectedVariant = variant;
    const bool found = Fetch(stringRef, entry);
    if (m_showReferences) {
        // Copied first, because Format writes into the same text that it takes as an argument. The
        // reference prints as signed, so 0xFFFFFFFF gives the prefix "[-1]".
        const CExoText text = entry.text;
        entry.text.Format("[%d]%s", static_cast<int>(stringRef), text.GetChars());
    }
    return found;
}

CExoText CTlkTable::GetText(std::uint32_t stringRef)
{
    CTlkEntry entry;
    // This changes the table's selection: a variant chosen earlier is replaced by main.
    FetchVariant(stringRef, entry, kVariantMain);
    return entry.text;
}

void CTlkTable::ExpandTokens(CExoText& text)
{
    // Reset even when the text holds no token, so suppression set during one expansion does not
    // carry over into the next on this table.
    m_suppress = false;
    if (text.FindCharacter('<') < 0 || t_expansion.depth >= kMaxExpansionDepth ||
        t_expansion.stopped) {
        return;
    }
    ++t_expansion.depth;
    const std::string source(text.GetChars(), static_cast<std::size_t>(text.Length()));
    std::string result;
    std::size_t position = 0;
    while (position < source.size() && !t_expansion.stopped) {
        const char character = source[position];
        if (character != '<') {
            if (!m_suppress && SpendLength(1)) {
                result += character;
            }
            ++position;
            continue;
        }
        // Must come before the search for ">", or the second "<" would be taken as the start of a
        // token name. "a<<b" gives "a<b".
        if (position + 1 < source.size() && source[position + 1] == '<') {
            if (!m_suppress && SpendLength(1)) {
                result += '<';
            }
            position += 2;
            continue;
        }
        const std::size_t end = source.find('>', position + 1);
        if (end == std::string::npos) {
            result += kUnrecognizedToken;
            break;
        }
        // The count covers nested expansions too: token 1024 is still resolved, and the next one
        // stops everything.
        if (++t_expansion.tokens > kMaxExpandedTokens) {
            t_expansion.stopped = true;
            break;
        }
        // In "Hi <CUSTOM12>!" the "<" is at 3 and the ">" at 12, so the name is the 8 characters
        // from 4, "CUSTOM12", and the scan goes on at 13 with "!".
        const CExoText name(source.substr(position + 1, end - position - 1).c_str());
        const CExoText value = ExpandToken(name);
        // A value is added whole or not at all; one that does not fit is dropped and ends the
        // expansion.
        if (SpendLength(static_cast<std::size_t>(value.Length()))) {
            result += value.GetChars();
        }
        position = end + 1;
    }
    text = result.c_str();
    // Only the outermost call warns and clears the counters. Clearing them in a nested call would
    // give the outer text a fresh allowance.
    if (--t_expansion.depth == 0) {
        if (t_expansion.stopped) {
            CExoText warning;
            warning.Format("Talk-table text expansion stopped after %d characters and %d tokens "
                           "(at most %d and %d)",
                           static_cast<int>(t_expansion.length), t_expansion.tokens,
                           static_cast<int>(kMaxExpandedLength), kMaxExpandedTokens);
            ReportExoWarning(__LINE__, __FILE_NAME__, warning.GetChars());
        }
        t_expansion = ExpansionState();
    }
}

CExoText CTlkTable::ExpandToken(const CExoText& name)
{
    CExoText value(kUnrecognizedToken);
    // The name must be longer than the prefix: a bare "CUSTOM" is looked up as a named token. With
    // the prefix, a failed lookup never falls through to the named tokens.
    if (name.Length() > kCustomTokenPrefixLength &&
        std::string_view(name.GetChars()).starts_with(kCustomTokenPrefix)) {
        if (const CTlkCustomToken* const custom = FindCustomToken(name)) {
            value = custom->value;
        }
        return value;
    }
    const std::uint32_t hash = HashTokenName(name);
    const auto token = std::lower_bound(
        m_tokens.begin(), m_tokens.end(), hash,
        [](const CTlkToken& entry, std::uint32_t wanted) { return entry.nameHash < wanted; });
    // Only the first entry of the hash is tried.
    if (token != m_tokens.end() && token->nameHash == hash && token->name == name) {
        ResolveToken(*token, value);
    }
    return value;
}

const CTlkCustomToken* CTlkTable::FindCustomToken(const CExoText& name) const
{
    std::int64_t number = 0;
    for (int index = kCustomTokenPrefixLength; index < name.Length(); ++index) {
        const char digit = name.GetChar(index);
        if (digit < '0' || digit > '9') {
            return nullptr;
        }
        number = number * 10 + (digit - '0');
        // Checked after each digit, so the 64-bit number cannot overflow however long the name is.
        // 2147483647 is accepted and 2147483648 is not. Leading zeros do not matter: "CUSTOM012"
        // finds token 12.
        if (number > INT32_MAX) {
            return nullptr;
        }
    }
    const auto custom = std::lower_bound(
        m_customTokens.begin(), m_customTokens.end(), number,
        [](const CTlkCustomToken& entry, std::int64_t wanted) { return entry.number < wanted; });
    return custom != m_customTokens.end() && custom->number == number ? &*custom : nullptr;
}

void CTlkTable::ResolveToken(const CTlkToken&, CExoText&) {}

void CTlkTable::StoreCustomToken(std::int32_t number, const CExoText& value)
{
    StoreCustomToken(number, value.GetChars(), static_cast<std::uint32_t>(value.Length()));
}

void CTlkTable::StoreCustomToken(std::int32_t number, const char* characters, std::uint32_t count)
{
    if (number < 0) {
        return;
    }
    auto custom = std::lower_bound(
        m_customTokens.begin(), m_customTokens.end(), number,
        [](const CTlkCustomToken& entry, std::int32_t wanted) { return entry.number < wanted; });
    if (custom == m_customTokens.end() || custom->number != number) {
        // Inserting at the lower bound keeps the numbers sorted and unique, as FindCustomToken
        // needs. It may also move the elements, so a pointer obtained from FindCustomToken must
        // not be kept across a store.
        custom = m_customTokens.insert(custom, CTlkCustomToken{number, CExoText()});
    }
    custom->value.Assign(characters, count);
}

void CTlkTable::ClearCustomTokens()
{
    m_customTokens.clear();
}

std::uint32_t CTlkTable::GetLanguageId() const
{
    const CTlkFile* const file = m_slots[0].main.get();
    return file != nullptr ? file->GetHeader().languageId : 0;
}
