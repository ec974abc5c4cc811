// The talk table: the language files of numbered texts that every string the
// player reads refers to. Up to seven files are open at once, searched in
// order, each with an optional "F" companion holding the feminine forms. The
// table also expands the tokens of a text ("<CUSTOM12>", "<FirstName>") into
// values: custom tokens stored by the game, and the named tokens of the
// "StringTokens" table, whose values a derived table resolves.
//
// The client makes the engine's one talk table at start-up and publishes it
// with SetTlkTable; localised strings (CExoLocText) fall back to it for the
// forms they do not hold themselves. A server started without a client opens
// a plain CTlkTable, whose named tokens all stay unrecognised.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"
#include "resources/CResName.h"

class CTlkFile;

// The string reference that names no text.
inline constexpr std::uint32_t kTlkNoStringRef = 0xFFFFFFFF;

// What a fetch gives: the text, and the sound that speaks it with its length
// in seconds (0 when the entry has none).
struct CTlkEntry {
    CExoText text;
    CResName soundName;
    float soundLength = 0.0f;
};

// One row of the "StringTokens" table, whose columns are taken by position:
// the name, the kind of value, a parameter, and four string references that
// the kind chooses from.
struct CTlkToken {
    std::uint32_t nameHash = 0;
    CExoText name;
    std::int32_t kind = 0;
    std::int32_t parameter = 0;
    std::array<std::int32_t, 4> stringRefs = {};
};

struct CTlkCustomToken {
    std::int32_t number = 0;
    CExoText value;
};

class CTlkTable {
public:
    // The main files; 1 selects the "F" files of feminine forms. Token
    // resolvers also read the selection as an index 0-3.
    static constexpr std::uint8_t kVariantMain = 0;
    static constexpr std::uint8_t kVariantFeminine = 1;
    static constexpr int kSlotCount = 7;
    // What a token that names nothing known becomes.
    static constexpr const char* kUnrecognizedToken = "<UNRECOGNIZED TOKEN>";
    // Expansions nest through token values that are themselves expanded;
    // deeper than this the text is left as it is, so that a text whose
    // tokens lead back to it cannot recurse without end.
    static constexpr int kMaxExpansionDepth = 8;
    // One expansion, with every expansion nested in it, writes at most this
    // many characters and resolves at most this many tokens: a text whose
    // token holds itself several times would otherwise multiply at each
    // level. Past either limit the text ends where it reached it, with a
    // warning.
    static constexpr std::size_t kMaxExpandedLength = 16384;
    static constexpr int kMaxExpandedTokens = 1024;

    CTlkTable();
    virtual ~CTlkTable();
    CTlkTable(const CTlkTable&) = delete;
    CTlkTable& operator=(const CTlkTable&) = delete;

    // Opens the file in slot 0 and builds the token table from the
    // "StringTokens" 2DA. False when the file does not open, or when the
    // tokens cannot be read (the file then stays open, with no tokens).
    bool Open(const CExoText& aliasedName);
    // Opens the file and its "F" companion (the name with "F" appended) in
    // the slot, closing what it held. A missing companion leaves the main
    // file serving both variants. False for a slot above 6, an empty name, a
    // file that does not open or a header that is not a talk table's.
    bool OpenFile(const CExoText& aliasedName, int slot);

    // The entry of the reference in the selected variant's files, searched
    // slot by slot; only the low 24 bits of the reference count. The
    // reference that names no text, or a variant above 1, gives the empty
    // text and true. An entry missing from every "F" file is looked for in
    // the main files, and the main variant stays selected. When the entry
    // has no text, the entry's text is left as it was.
    bool Fetch(std::uint32_t stringRef, CTlkEntry& entry);
    // Selects the variant and fetches; with the show-references flag the
    // text is prefixed with "[reference]".
    bool FetchVariant(std::uint32_t stringRef, CTlkEntry& entry, std::uint8_t variant);
    // The main variant's text; empty when not found.
    CExoText GetText(std::uint32_t stringRef);

    // Replaces the tokens of the text in place. "<<" gives "<"; a token's
    // value is appended as it is, never suppressed and not scanned again;
    // a "<" without ">" ends the text with an unrecognised token. The
    // expansion stops at kMaxExpandedLength characters or kMaxExpandedTokens
    // tokens.
    void ExpandTokens(CExoText& text);

    // A negative number is ignored; an existing number takes the new value.
    void StoreCustomToken(std::int32_t number, const CExoText& value);
    // The value as its characters (at most count, stopping at a
    // terminator), kept in the token's own text without a copy between.
    void StoreCustomToken(std::int32_t number, const char* characters, std::uint32_t count);
    void ClearCustomTokens();
    // The custom tokens by number, as a save writes them.
    const std::vector<CTlkCustomToken>& GetCustomTokens() const { return m_customTokens; }

    // The language of slot 0's main file; 0 when the slot is empty.
    std::uint32_t GetLanguageId() const;

    std::uint8_t GetSelectedVariant() const { return m_selectedVariant; }
    void SetSelectedVariant(std::uint8_t variant) { m_selectedVariant = variant; }
    bool GetShowReferences() const { return m_showReferences; }
    void SetShowReferences(bool on) { m_showReferences = on; }
    bool GetSuppress() const { return m_suppress; }
    int GetTokenCount() const { return static_cast<int>(m_tokens.size()); }

protected:
    // Sets the value of a named token; the base leaves it unrecognised.
    virtual void ResolveToken(const CTlkToken& token, CExoText& value);
    // While set, ExpandTokens drops the literal text between tokens.
    void SetSuppress(bool on) { m_suppress = on; }

private:
    struct Slot {
        std::unique_ptr<CTlkFile> main;
        // Null when the main file serves both variants.
        std::unique_ptr<CTlkFile> feminine;
    };

    CTlkFile* GetSlotFile(int slot, std::uint8_t variant) const;
    bool FetchFromSlots(std::uint32_t stringRef, CTlkEntry& entry);
    bool LoadTokens();
    // The value of the token between "<" and ">".
    CExoText ExpandToken(const CExoText& name);
    const CTlkCustomToken* FindCustomToken(const CExoText& name) const;

    std::array<Slot, kSlotCount> m_slots;
    std::uint8_t m_selectedVariant = kVariantMain;
    // Sorted by name hash.
    std::vector<CTlkToken> m_tokens;
    // Sorted by number.
    std::vector<CTlkCustomToken> m_customTokens;
    bool m_suppress = false;
    bool m_showReferences = false;
};

// The engine's talk table; null until the client makes one.
CTlkTable* GetTlkTable();
void SetTlkTable(CTlkTable* table);
// The engine talk table's main text of the reference; empty without a table
// or an entry.
CExoText GetTalkTableText(std::uint32_t stringRef);
