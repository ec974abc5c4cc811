#include "client/CQVClientOptions.h"

void CQVClientOptions::SetAutoRun(bool on)
{
    if (on)
        m_flags2 |= kAutoRunBit;
    else
        m_flags2 &= static_cast<std::uint8_t>(~kAutoRunBit);
}

void CQVClientOptions::SetAutoLevelUp(bool on)
{
    if (on)
        m_flags2 |= kAutoLevelUpBit;
    else
        m_flags2 &= static_cast<std::uint8_t>(~kAutoLevelUpBit);
}
