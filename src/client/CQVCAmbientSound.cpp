#include "client/CQVCAmbientSound.h"

void CQVCAmbientSound::Stop(bool fullStop)
{
    ambientPlaying = false;
    if (!fullStop)
        return;
    musicPlaying = false;
    playing = false;
}
