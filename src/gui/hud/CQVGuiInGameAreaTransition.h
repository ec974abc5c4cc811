// The area-transition panel: the offer to travel to the area a door or
// trigger leads to. The in-game director makes it with the in-game panels and
// owns it, and gives it the object offered and where it stands.
#pragma once

#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiInGameAreaTransition : public CQVGuiPanel {
public:
    explicit CQVGuiInGameAreaTransition(CQVGuiDirector* director) : CQVGuiPanel(director) {}

    void SetTransitionObject(ObjectId object, const Vector& position)
    {
        m_object = object;
        m_position = position;
    }
    ObjectId GetTransitionObject() const { return m_object; }
    const Vector& GetTransitionPosition() const { return m_position; }

private:
    ObjectId m_object = kInvalidObjectId;
    Vector m_position;
};
