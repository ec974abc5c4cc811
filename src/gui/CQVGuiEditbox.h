// The one-line text entry control: a border around an edit text. A tap
// focuses it, puts the input layer into text entry and brings up the
// on-screen keyboard; the director then hands it every typed character.
// Panels that ask for a name or a number hold one; on the smallest phones
// it lifts itself above the keyboard while drawing.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/CQVGuiBorder.h"
#include "gui/CQVGuiEditText.h"
#include "gui/CQVGuiNavigable.h"

class CQVGuiEditbox : public CQVGuiNavigable {
public:
    // The line the bottom of a box goes up to while the keyboard covers the
    // lower screen, and the picture it is drawn on there.
    static constexpr std::int32_t kKeyboardTop = 350;
    static constexpr std::int32_t kKeyboardLiftMaxWidth = 960;
    static constexpr const char* kKeyboardFill = "ios_edit_box";

    CQVGuiEditbox();
    // A box going while it takes the typing ends the text entry.
    ~CQVGuiEditbox() override;

    // The border takes the extent, the text the border's inner rectangle.
    void SetExtent(const CQVGuiExtent& extent) override;
    // Ignored while disabled; otherwise highlights, takes the focus, shows
    // the on-screen keyboard and captures the pointer.
    void OnPress() override;
    void OnRelease() override;
    void Draw(float timeStep) override;
    CQVGuiEditbox* AsEditbox() override { return this; }
    // On: text entry starts, the director's typing comes here and the
    // cursor mark shows. Off: text entry ends and the mark goes.
    void SetFocus(bool focused) override;
    bool AcceptsInput() override { return IsEnabled(); }
    void SetEnabled(bool enabled) override;
    void RefreshFont() override;
    // TEXT and BORDER, then the control's fields: no MOVETO.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct) override;

    virtual void SetStyle(const CQVGuiExtent& extent, const CQVGuiTextInfo& textStyle,
                          const CQVGuiBorderInfo& borderStyle);
    // A character the director passes on: editing, Enter and Escape for the
    // panel, the arrows for the focus; the rest is typed.
    virtual void HandleKey(std::int32_t character);

    // Panels call it to start typing as they open.
    void TakeFocus() { SetFocus(true); }
    // How far the box is drawn above its place this frame, on the
    // keyboard's backing: while the on-screen keyboard is up on a phone no
    // wider than 960 pixels and the box's bottom lies on or below the
    // keyboard's top line, its bottom is drawn on that line. kInPlace
    // otherwise; hit tests always use the box's place.
    static constexpr std::int32_t kInPlace = -1;
    std::int32_t GetKeyboardLift() const;

    CQVGuiBorder& GetBorder() { return m_border; }
    const CQVGuiBorder& GetBorder() const { return m_border; }
    CQVGuiEditText& GetText() { return m_text; }
    const CQVGuiEditText& GetText() const { return m_text; }

private:
    bool IsActiveEditbox() const;
    void DrawLifted(float timeStep, std::int32_t lift);

    CQVGuiBorder m_border;
    CQVGuiEditText m_text;
    // The border's frame on the keyboard's backing, made at the first lift
    // and again when the frame changes: pictures made afresh each frame
    // would wait for their texels every frame.
    std::unique_ptr<CQVGuiBorder> m_keyboardBorder;
};
