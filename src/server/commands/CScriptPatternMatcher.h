// Simple text patterns for what creatures hear and what scripts test: a
// pattern compiles into a chain of elements (literal runs, "**" for any
// text, "*w" spaces, "*p" sentence punctuation, "*a" letters, "*n" digits,
// alternatives with "|" and groups in parentheses) that a backtracking
// search matches against whole texts, ignoring ASCII case, collecting the
// piece of text each element took. Objects keep numbered listen patterns in
// matchers; the pattern-match script command uses one too.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoText.h"

// One compiled element of a pattern.
struct CScriptPatternElement {
    enum Kind : std::int32_t {
        kLiteral,
        kAnyString,
        kSpace,
        kPunctuation,
        kLetter,
        kDigit,
        kAlternation,
        kAlternationEnd,
        kEndOfPattern,
    };

    std::int32_t visits = 0;
    std::int32_t kind = kLiteral;
    // Where in the text the element's match ended, during a match.
    std::int32_t position = 0;
    CScriptPatternElement* next = nullptr;
    CExoText literal;
    // The alternative written first; alternations only.
    CScriptPatternElement* alternative = nullptr;
};

class CScriptPatternMatcher {
public:
    // Syntax errors of Compile.
    static constexpr std::int32_t kUnopenedGroup = -1000;
    static constexpr std::int32_t kUnclosedGroup = -1001;
    static constexpr std::int32_t kBarAtListStart = -1002;
    static constexpr std::int32_t kAsteriskAtEnd = -1003;
    static constexpr std::int32_t kUnknownClass = -1004;

    CScriptPatternMatcher();
    ~CScriptPatternMatcher();
    CScriptPatternMatcher(const CScriptPatternMatcher&) = delete;
    CScriptPatternMatcher& operator=(const CScriptPatternMatcher&) = delete;

    // Lower-cases the pattern in place and compiles it: 0 when compiled, 1
    // when it is the pattern compiled last (nothing is done), or a syntax
    // error code, after which nothing matches until the next compile.
    std::int32_t Compile(CExoText& pattern);
    // 1 when the whole text matches; with collect 1 a match replaces the
    // pieces: the whole text, then what each element took, in the text's
    // own letter case.
    std::int32_t Match(const CExoText& text, std::int32_t collect);

    std::int32_t GetPieceCount() const { return static_cast<std::int32_t>(m_pieces.size()); }
    const CExoText* GetPieces() const { return m_pieces.data(); }

    // The owner's number for the pattern (listen patterns are found by it).
    std::int32_t number = 0;

private:
    using ElementList = std::vector<CScriptPatternElement*>;
    // A list being read, with the place where the next element goes: its
    // end, or before the alternation end of an alternative being read.
    struct OpenList {
        ElementList elements;
        std::size_t insertAt = 0;
    };

    CScriptPatternElement* NewElement(std::int32_t kind);
    static void Insert(OpenList& list, CScriptPatternElement* element);
    void StartAlternative(OpenList& list);
    static void Link(const ElementList& elements);
    void Clear();

    std::vector<CExoText> m_pieces;
    std::vector<std::unique_ptr<CScriptPatternElement>> m_elements;
    CScriptPatternElement* m_first = nullptr;
    CExoText m_pattern;
};
