#include "gui/CQVGuiDirector.h"

void CQVGuiDirector::Render(float)
{
    ++m_renders;
}

int CQVGuiDirector::HandleCharacter(int)
{
    return 0;
}
