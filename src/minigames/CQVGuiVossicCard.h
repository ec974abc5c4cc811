// A card of the card-game screens: a button whose border is the card's face
// and whose value shows on a label of its own that the owning panel binds
// and lays out. A card with a face can be dragged: past 12 pixels from the
// press point it follows the pointer, and its release sends the drop event
// to its handlers, which look at the control under the pointer.
#pragma once

#include <cstdint>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"

namespace GuiEvent {
inline constexpr std::int32_t kDrop = 98283;
} // namespace GuiEvent

// A card as the screens and the rules number it: 0-5 plus cards, 6-11 minus
// cards, 12-17 plus/minus cards (negative with the sign set), 18-27 the
// main deck's 1 to 10; -1 an empty place, -2 a card shown face down.
struct CQVVossicCardValue {
    static constexpr std::int32_t kEmpty = -1;
    static constexpr std::int32_t kFaceDown = -2;
    static constexpr std::int32_t kFirstMinus = 6;
    static constexpr std::int32_t kFirstFlip = 12;
    static constexpr std::int32_t kFirstMain = 18;
    static constexpr std::int32_t kLastMain = 27;

    static bool IsFlip(std::int32_t card) { return card >= kFirstFlip && card < kFirstMain; }

    std::int32_t card = kEmpty;
    std::int32_t sign = 0;
    bool operator==(const CQVVossicCardValue&) const = default;
};

class CQVGuiVossicCard : public CQVGuiButton {
public:
    // How far the pointer moves from the press point before a drag starts.
    static constexpr std::int32_t kDragThreshold = 12;
    // Selectable bits.
    static constexpr std::uint32_t kSelectable = 0x1;

    CQVGuiVossicCard();
    // The director forgets a card it was dragging.
    ~CQVGuiVossicCard() override;

    std::int32_t OnDrag(std::int32_t x, std::int32_t y) override;
    void OnPress() override;
    void OnRelease() override;
    void Draw(float timeStep) override;
    // The accept event goes to the navigable handling: a card plays no click.
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    bool AcceptsInput() override;
    // The face centred on the pointer, the value label moved alike.
    void DrawAtPoint(std::int32_t x, std::int32_t y) override;
    // The button's load; the highlight then pulses its fill, not its frame.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct) override;

    // The value text and the face of the card.
    void SetCard(const CQVVossicCardValue& value);
    const CQVVossicCardValue& GetCard() const { return m_value; }
    // The face's name: empty for an empty place.
    const CResName& GetFace() const { return m_border.GetStyle().GetFill(); }

    CQVGuiLabel& GetValueLabel() { return m_valueLabel; }
    bool IsDraggable() const { return m_draggable != 0; }
    void SetDraggable(bool draggable) { m_draggable = draggable ? 1 : 0; }
    bool IsSelectable() const { return (m_selectable & kSelectable) != 0; }
    void SetSelectable(bool selectable)
    {
        m_selectable = selectable ? (m_selectable | kSelectable) : (m_selectable & ~kSelectable);
    }
    // The other card's face and value text, keeping this card's value
    // (a chosen slot shows the pool card put into it).
    void CopyFaceFrom(const CQVGuiVossicCard& other);
    // The card's face colour (grey 0.667 dims it, 1.0 shows it plainly).
    void SetFaceColour(float grey);

    // The value text and face name of a card.
    static CExoText ValueText(const CQVVossicCardValue& value);
    static const char* FaceName(const CQVVossicCardValue& value);

private:
    bool IsDragged() const;
    bool IsCaptured() const;

    CQVGuiLabel m_valueLabel;
    CQVVossicCardValue m_value;
    std::int32_t m_pressX = 0;
    std::int32_t m_pressY = 0;
    std::int32_t m_draggable = 1;
    std::uint32_t m_selectable = kSelectable;
};
