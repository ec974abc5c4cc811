// A navigable control with a border, a highlight border and a caption: most
// of the GUI's buttons, and the base of toggles, radio buttons and list
// entries. Focus or hover highlights it (the caption pulses in the highlight
// colour); its accept event plays its click sound.
#pragma once

#include "gui/CQVGuiBorder.h"
#include "gui/CQVGuiNavigable.h"
#include "gui/CQVGuiText.h"

class CQVGuiButton : public CQVGuiNavigable {
public:
    CQVGuiButton();
    // The caption and both borders go before the control base.
    ~CQVGuiButton() override;

    // Both borders take the extent; the caption the overlap of their inner
    // rectangles.
    void SetExtent(const CQVGuiExtent& extent) override;
    void Draw(float timeStep) override;
    // A pressed accept plays the click sound, then the navigable handling.
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void SetHighlighted(bool highlighted) override;
    CQVGuiButton* AsButton() override { return this; }
    // Disabling clears the highlight first.
    void SetEnabled(bool enabled) override;
    void RefreshFont() override;
    // BORDER, HILIGHT and TEXT, then MOVETO and the control's fields.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct) override;

    virtual void SetStyle(const CQVGuiExtent& extent, const CQVGuiTextInfo& textStyle,
                          const CQVGuiBorderInfo& borderStyle, const CQVGuiBorderInfo& hilightStyle);
    virtual void CopyStyleFrom(const CQVGuiExtent& extent, const CQVGuiButton& other);

    CQVGuiBorder& GetBorder() { return m_border; }
    const CQVGuiBorder& GetBorder() const { return m_border; }
    CQVGuiBorder& GetHilightBorder() { return m_hilight; }
    const CQVGuiBorder& GetHilightBorder() const { return m_hilight; }
    CQVGuiText& GetCaption() { return m_caption; }
    const CQVGuiText& GetCaption() const { return m_caption; }

protected:
    CQVGuiBorder m_border;
    CQVGuiBorder m_hilight;
    CQVGuiText m_caption;
};
