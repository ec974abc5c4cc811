#include "server/world/CQVSListenExpression.h"

std::int32_t CQVSListenExpression::Compile(const CExoText& pattern)
{
    text = pattern;
    return pattern.IsEmpty() ? 0 : 1;
}
