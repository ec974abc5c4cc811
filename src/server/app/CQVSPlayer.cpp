#include "server/app/CQVSPlayer.h"

void CQVSPlayer::SetControlledCreature(ObjectId creature)
{
    m_controlled = creature;
    journalSync.fullResendPending = 1;
}
