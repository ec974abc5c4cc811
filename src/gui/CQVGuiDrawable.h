// What controls are drawn from: a border, a picture, a text or a small 3D
// scene, each placed by an extent in its panel's coordinates and styled from
// a layout struct, another drawable or code. Drawing happens inside the
// panel's clip rectangle, between the begin and end of GUI drawing.
#pragma once

#include "gui/CQVGuiExtent.h"

class CResGFF;
struct CResGFFStruct;

class CQVGuiDrawable {
public:
    virtual ~CQVGuiDrawable() = default;

    virtual void SetExtent(const CQVGuiExtent& extent) { m_extent = extent; }
    virtual int GetHeight() const { return m_extent.height; }
    virtual void Draw(float timeStep) = 0;
    // Reads the sub-struct of the label from the control's struct; a missing
    // sub-struct changes nothing.
    virtual void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& control, const char* label) = 0;

    const CQVGuiExtent& GetExtent() const { return m_extent; }

protected:
    CQVGuiDrawable() = default;
    CQVGuiDrawable(const CQVGuiDrawable&) = default;
    CQVGuiDrawable& operator=(const CQVGuiDrawable&) = default;

    CQVGuiExtent m_extent;
};
