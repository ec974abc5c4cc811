/*
 * Starting and tearing down do no more than set and clear one flag.
 */
#include "server/CServerAppCore.h"

void CServerAppCore::StartUp()
{
    m_started = true;
}

void CServerAppCore::TearDown()
{
    m_started = false;
}
