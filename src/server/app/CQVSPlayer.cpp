#include "server/app/CQVSPlayer.h"

#include "server/app/ServerLog.h"

void CQVSPlayer::SetControlledCreature(ObjectId creature)
{
    m_controlled = creature;
    journalSync.fullResendPending = 1;
}

bool CQVSPlayer::SaveCharacter()
{
    ReportServerWarning(__LINE__, __FILE__, CExoText("CQVSPlayer: no character file is kept for the player"));
    return false;
}

bool CQVSPlayer::SendCharacterFile()
{
    ReportServerWarning(__LINE__, __FILE__, CExoText("CQVSPlayer: no character can be sent back to the client"));
    return false;
}
