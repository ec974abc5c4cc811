// The cinematic conversation's top panel: over the top letterbox bar it
// repeats the spoken line while the player answers, and below it holds the
// touch reply list, whose tapped row it hands to the cinematic panel in its
// next update. The cinematic panel makes and owns it.
#pragma once

#include "exobase/CExoArray.h"
#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "gui/hud/IosDialogReplies.h"
#include "gui/hud/IosLabel.h"
#include "resources/CResName.h"

class CQVGuiDialogCinematic;

class CQVGuiDialogTop : public CQVGuiPanel {
public:
    static constexpr std::int32_t kDrawHeight = 758;
    static constexpr std::int32_t kListWidth = 860;

    CQVGuiDialogTop(CQVGuiDirector* director, const CResName& font, const Vector& colour,
                    CQVGuiDialogCinematic* cinematic);

    // Drawn 758 high, so that the list below the top bar is not clipped.
    void Draw(float timeStep) override;
    // Hands a tapped row to the cinematic panel.
    void Update(float timeStep) override;
    // The touch list first, then the focused control.
    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // Nothing until the top bar has arrived; then the bar grows to the
    // text's height and a text that is not empty shows in the entry label.
    void ShowEntry(const CExoText& text);
    void SetTouchReplies(std::int32_t count, const CExoText* texts);

    IosDialogReplies& GetTouchList() { return m_touchList; }
    IosLabel& GetEntryLabel() { return m_entryLabel; }

private:
    std::int32_t StandardHeight() const;

    CQVGuiLabel m_measure;
    IosLabel m_entryLabel;
    IosDialogReplies m_touchList;
    CQVGuiDialogCinematic* m_cinematic;
};
