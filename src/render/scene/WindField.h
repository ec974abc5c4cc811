// A scene's wind field: the global wind made to vary over space and time,
// with gusts left by moving gobs and emitters. Emitters hold safe pointers
// to it.
#pragma once

#include "exobase/Vector.h"
#include "render/scene/SafePointer.h"

class WindField : public SafePointerList<WindField> {
public:
    // Moves the field's clock on by one frame.
    void Advance(float seconds) { m_time += seconds; }
    float GetTime() const { return m_time; }

private:
    float m_time = 0.0f;
};
