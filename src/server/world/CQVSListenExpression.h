// One listen pattern of a server object: the number the object knows it by
// and the pattern text that spoken lines near the object are tested against.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"

class CQVSListenExpression {
public:
    explicit CQVSListenExpression(std::int32_t expressionId) : id(expressionId) {}

    // Takes the text as the pattern; 1 when it is a pattern to match.
    std::int32_t Compile(const CExoText& pattern);

    std::int32_t id;
    CExoText text;
};
