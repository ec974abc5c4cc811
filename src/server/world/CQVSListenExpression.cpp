#include "server/world/CQVSListenExpression.h"

std::int32_t CQVSListenExpression::Compile(const CExoText& pattern)
{
    text = pattern;
    // The matcher lower-cases its copy; the saved text keeps its case.
    CExoText compiled = pattern;
    matcher.number = id;
    return matcher.Compile(compiled);
}
