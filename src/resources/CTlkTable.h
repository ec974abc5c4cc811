// The talk table: the language file of numbered texts that every string the
// player reads refers to, with its companion file of feminine forms. The
// client makes the engine's one talk table at start-up and publishes it with
// SetTlkTable; localised strings (CExoLocText) fall back to it for the forms
// they do not hold themselves.
//
// This form holds no files yet: every fetch but that of the reference that
// names no text finds nothing.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "resources/CResName.h"

// The string reference that names no text.
inline constexpr std::uint32_t kTlkNoStringRef = 0xFFFFFFFF;

// What a fetch gives: the text, and the sound that speaks it with its length
// in seconds (0 when the entry has none).
struct CTlkEntry {
    CExoText text;
    CResName soundName;
    float soundLength = 0.0f;
};

class CTlkTable {
public:
    // The main files; 1 selects the "F" files of feminine forms.
    static constexpr std::uint8_t kVariantMain = 0;
    static constexpr std::uint8_t kVariantFeminine = 1;

    CTlkTable() = default;
    virtual ~CTlkTable() = default;
    CTlkTable(const CTlkTable&) = delete;
    CTlkTable& operator=(const CTlkTable&) = delete;

    // The entry of the reference in the selected variant's files. The
    // reference that names no text, or a variant above 1, gives the empty
    // text and true. An entry missing from every "F" file is looked for in
    // the main files, and the main variant stays selected.
    bool Fetch(std::uint32_t stringRef, CTlkEntry& entry);
    // Selects the variant and fetches.
    bool FetchVariant(std::uint32_t stringRef, CTlkEntry& entry, std::uint8_t variant);
    // The main variant's text; empty when not found.
    CExoText GetText(std::uint32_t stringRef);

    std::uint8_t GetSelectedVariant() const { return m_selectedVariant; }

private:
    std::uint8_t m_selectedVariant = kVariantMain;
};

// The engine's talk table; null until the client makes one.
CTlkTable* GetTlkTable();
void SetTlkTable(CTlkTable* table);
