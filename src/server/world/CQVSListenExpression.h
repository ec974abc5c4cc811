// One listen pattern of a server object: the number the object knows it by,
// the pattern text as it was given (saved with the object) and the compiled
// pattern that lines spoken near the object are matched against.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "server/commands/CScriptPatternMatcher.h"

class CQVSListenExpression {
public:
    explicit CQVSListenExpression(std::int32_t expressionId) : id(expressionId) {}

    // Keeps the text and compiles it; the matcher's result (0 compiled, 1
    // unchanged, negative for a syntax error).
    std::int32_t Compile(const CExoText& pattern);

    std::int32_t id;
    CExoText text;
    CScriptPatternMatcher matcher;
};
