#include "client/CQVClientOptions.h"

void CQVClientOptions::SetAutoRun(bool on)
{
    if (on)
        m_flags2 |= kAutoRunBit;
    else
        m_flags2 &= static_cast<std::uint8_t>(~kAutoRunBit);
}
