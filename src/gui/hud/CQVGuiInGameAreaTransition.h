// The area-transition panel: names where the door or trigger the player
// stands at leads, below the bark bubble while one shows, bright while the
// party is gathered around the player and greyed while it is not. The
// in-game director makes it with the in-game panels, owns it, and gives it
// the object offered and where it stands.
#pragma once

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiInGameAreaTransition : public CQVGuiPanel {
public:
    static constexpr const char* kLayoutName = "areatransition";

    explicit CQVGuiInGameAreaTransition(CQVGuiDirector* director);
    ~CQVGuiInGameAreaTransition() override;

    void Draw(float timeStep) override;

    // A new object names its destination (a trigger's or a door's, nothing
    // for other objects; an object the client lacks leaves the text); the
    // position is kept on every call.
    void SetTransitionObject(ObjectId object, const Vector& position);
    ObjectId GetTransitionObject() const { return m_object; }
    const Vector& GetTransitionPosition() const { return m_position; }

    // The destination as the panel shows it: a text "Region - Place" shows
    // only the place, what follows the first hyphen and the character after
    // it.
    static CExoText ShownDestination(const CExoText& destination);

    CQVGuiLabel& GetBackgroundLabel() { return m_background; }
    CQVGuiLabel& GetIconLabel() { return m_icon; }
    CQVGuiLabel& GetDescriptionLabel() { return m_description; }

private:
    CQVGuiLabel m_background;
    CQVGuiLabel m_icon;
    CQVGuiLabel m_description;
    ObjectId m_object = kInvalidObjectId;
    Vector m_position;
    std::int32_t m_layoutTop = 0;
};
