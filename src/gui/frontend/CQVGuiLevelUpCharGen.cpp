#include "gui/frontend/CQVGuiLevelUpCharGen.h"

#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiInGameCharacter.h"
#include "gui/ingame/CQVGuiMessageBox.h"

CQVGuiLevelUpCharGen::CQVGuiLevelUpCharGen(CQVGuiDirector* director, ObjectId player, CQVCCreature* preview)
    : CQVGuiLevelUpPanel(director), m_player(player), m_preview(preview)
{
}

void CQVGuiLevelUpCharGen::HandleInputEvent(std::int32_t event, bool pressed)
{
    // Until its steps come, cancelling is what the panel does: the sheet
    // gets its model back and the panel goes.
    if (pressed && (event == GuiEvent::kCancel || event == GuiEvent::kBack)) {
        if (m_owner != nullptr)
            m_owner->ResetModelCamera();
        if (CQVGuiDirector* const director = GetDirector()) {
            if (director->GetTopModalPanel() == this)
                director->PopModalPanel();
        }
        RemoveLater();
        return;
    }
    CQVGuiLevelUpPanel::HandleInputEvent(event, pressed);
}
