/*
 * Stores the controlled creature's id; even an unchanged id resends the journal.
 */
#include "server/app/CQVSPlayer.h"

void CQVSPlayer::SetControlledCreature(ObjectId creature)
{
    if (creature != m_controlled) {
        ResetControlledRecords();
    }
    m_controlled = creature;
    journalSync.fullResendPending = 1;
}
