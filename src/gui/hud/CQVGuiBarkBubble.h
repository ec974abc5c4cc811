// The bark bubble: a short line an object says, shown over the game without a
// conversation. The in-game director makes it with the in-game panels and
// owns it; it holds the bubble while a screen covers the game.
#pragma once

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiBarkBubble : public CQVGuiPanel {
public:
    explicit CQVGuiBarkBubble(CQVGuiDirector* director) : CQVGuiPanel(director) {}

    // The line and who says it; no speaker and an empty text clear it.
    void SetBark(ObjectId speaker, const CExoText& text)
    {
        m_speaker = speaker;
        m_text = text;
    }
    ObjectId GetSpeaker() const { return m_speaker; }
    const CExoText& GetText() const { return m_text; }
    // Held while a screen covers the game, and let go again.
    void Suspend() { m_suspended = true; }
    void Resume() { m_suspended = false; }
    bool IsSuspended() const { return m_suspended; }

private:
    ObjectId m_speaker = kInvalidObjectId;
    CExoText m_text;
    bool m_suspended = false;
};
