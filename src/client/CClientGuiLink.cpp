/*
 * Puts the Vossic start panel on the GUI director's screen, doing nothing when the link has no
 * director.
 */
#include "client/CClientGuiLink.h"

#include "gui/CQVGuiDirector.h"
#include "minigames/CQVGuiVossicStart.h"

void CClientGuiLink::ShowVossicStart(std::int32_t wager, std::int32_t deckRow, std::int32_t firstValue,
                                     std::int32_t secondValue)
{
    CQVGuiDirector* const director = AsGuiDirector();
    if (director == nullptr)
        return;
    auto* start = new CQVGuiVossicStart(director, wager, deckRow, firstValue != 0,
                                        static_cast<ObjectId>(secondValue));
    // No pointer to the panel is kept here, so this flag leaves its deletion to the director.
    start->AddFlags(CQVGuiPanelFlags::kOwnedByDirector);
    director->AddPanel(start, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, true);
}
