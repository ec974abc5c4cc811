/*
 * Shows a card as a face picture with a value label and lets the pointer drag it. A press records
 * where it began, OnDrag makes the card the director's dragged control once the pointer has moved
 * far enough, DrawAtPoint paints it at the pointer, and OnRelease turns the end of a drag into a
 * drop event. The drag state lives in the global director, not in the card.
 */
#include "minigames/CQVGuiVossicCard.h"

#include <cstdlib>

#include "gui/CQVGuiDirector.h"

namespace {

constexpr const char* kPlusFace = "lbl_cardmpos";
constexpr const char* kMinusFace = "lbl_cardmneg";
constexpr const char* kFlipPlusFace = "lbl_cardrarem";
constexpr const char* kFlipMinusFace = "lbl_cardraref";
constexpr const char* kMainFace = "lbl_cardstand";
constexpr const char* kBackFace = "lbl_cardback";

} // namespace

CQVGuiVossicCard::CQVGuiVossicCard()
{
    // The number must let the pointer through, so that presses on it reach the card.
    m_valueLabel.SetPointerTransparent(true);
}

CQVGuiVossicCard::~CQVGuiVossicCard()
{
    // The director holds a plain pointer to the dragged control, which would dangle once this card
    // is gone.
    if (CQVGuiDirector* director = GetGlobalGuiDirector(); director != nullptr && director->GetDraggedControl() == this)
        director->SetDraggedControl(nullptr);
}

// Each kind of card has its own run of numbers, and the offset into the run plus one is the value
// shown: card 0 gives "+1" and kFirstMinus + 2 gives "-3". A flip card's sign picks plus or minus,
// a main card shows no sign, and a number outside the runs gives empty text.
CExoText CQVGuiVossicCard::ValueText(const CQVVossicCardValue& value)
{
    const std::int32_t card = value.card;
    CExoText text;
    if (card >= 0 && card < CQVVossicCardValue::kFirstMinus)
        text.Format("+%d", card + 1);
    else if (card >= CQVVossicCardValue::kFirstMinus && card < CQVVossicCardValue::kFirstFlip)
        text.Format("-%d", card - CQVVossicCardValue::kFirstMinus + 1);
    else if (CQVVossicCardValue::IsFlip(card))
        text.Format(value.sign != 0 ? "-%d" : "+%d", card - CQVVossicCardValue::kFirstFlip + 1);
    else if (card >= CQVVossicCardValue::kFirstMain && card <= CQVVossicCardValue::kLastMain)
        text.Format("%d", card - CQVVossicCardValue::kFirstMain + 1);
    return text;
}

const char* CQVGuiVossicCard::FaceName(const CQVVossicCardValue& value)
{
    const std::int32_t card = value.card;
    if (card == CQVVossicCardValue::kEmpty)
        return "";
    if (card >= 0 && card < CQVVossicCardValue::kFirstMinus)
        return kPlusFace;
    if (card >= CQVVossicCardValue::kFirstMinus && card < CQVVossicCardValue::kFirstFlip)
        return kMinusFace;
    if (CQVVossicCardValue::IsFlip(card))
        return value.sign != 0 ? kFlipMinusFace : kFlipPlusFace;
    if (card >= CQVVossicCardValue::kFirstMain && card <= CQVVossicCardValue::kLastMain)
        return kMainFace;
    return kBackFace;
}

void CQVGuiVossicCard::SetCard(const CQVVossicCardValue& value)
{
    m_value = value;
    m_valueLabel.GetText().GetStyle().SetText(ValueText(value));
    m_border.GetStyle().SetFill(CResName(FaceName(value)), true);
}

void CQVGuiVossicCard::CopyFaceFrom(const CQVGuiVossicCard& other)
{
    // The sign is stored as 0, so the text and face are copied as they look; SetCard with this
    // value would turn a flip card showing minus into plus.
    m_value = {other.GetId(), 0};
    m_valueLabel.GetText().GetStyle().SetText(other.m_valueLabel.GetText().GetStyle().GetText());
    m_border.GetStyle().SetFill(other.GetFace(), true);
}

void CQVGuiVossicCard::SetFaceColour(float grey)
{
    m_border.GetStyle().SetColour(Vector{grey, grey, grey});
}

bool CQVGuiVossicCard::IsCaptured() const
{
    const CQVGuiDirector* director = GetGlobalGuiDirector();
    return director != nullptr && director->GetCapturedControl() == this;
}

bool CQVGuiVossicCard::IsDragged() const
{
    const CQVGuiDirector* director = GetGlobalGuiDirector();
    return director != nullptr && director->GetDraggedControl() == this;
}

void CQVGuiVossicCard::OnPress()
{
    if (const CQVGuiDirector* director = GetGlobalGuiDirector())
        director->GetPointerPosition(m_pressX, m_pressY);
    CQVGuiButton::OnPress();
}

std::int32_t CQVGuiVossicCard::OnDrag(std::int32_t x, std::int32_t y)
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    // A card whose face is not set cannot be dragged, and a drag under way is not started again.
    if (director == nullptr || m_draggable == 0 || director->GetCaptureCode() != CQVGuiDirector::kCapturePrimary ||
        IsDragged() || !GetFace().IsSet())
        return 0;
    // Either axis is enough, but the move must exceed the threshold; one of exactly that many
    // pixels starts no drag.
    if (std::abs(x - m_pressX) > kDragThreshold || std::abs(y - m_pressY) > kDragThreshold)
        director->SetDraggedControl(this);
    return 0;
}

void CQVGuiVossicCard::OnRelease()
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr || !IsDragged()) {
        CQVGuiButton::OnRelease();
        return;
    }
    // The drag ends before the drop event, so a handler finds IsDragged false, while the capture
    // is given up only afterwards. The button's own release is not run for a drop.
    director->SetDraggedControl(nullptr);
    HandleInputEvent(GuiEvent::kDrop, true);
    director->ReleaseCapture(this);
    OnCaptureEnd();
}

void CQVGuiVossicCard::Draw(float timeStep)
{
    if (!IsHighlighted()) {
        CQVGuiButton::Draw(timeStep);
        return;
    }
    // The face goes first and the highlight over it, so a highlighted card still shows its face.
    m_border.Draw(timeStep);
    m_hilight.Draw(timeStep);
}

void CQVGuiVossicCard::HandleInputEvent(std::int32_t event, bool pressed)
{
    // Accept skips the button's handler for the navigable base's; the drop event from OnRelease
    // takes the button's path.
    if (event == GuiEvent::kAccept) {
        CQVGuiNavigable::HandleInputEvent(event, pressed);
        return;
    }
    CQVGuiButton::HandleInputEvent(event, pressed);
}

bool CQVGuiVossicCard::AcceptsInput()
{
    return IsEnabled() && (m_selectable & kSelectable) != 0;
}

void CQVGuiVossicCard::DrawAtPoint(std::int32_t x, std::int32_t y)
{
    CQVGuiDirector* director = GetGlobalGuiDirector();
    if (director == nullptr || !IsCaptured() || director->GetCaptureCode() != CQVGuiDirector::kCapturePrimary) {
        // A lost or different capture ends the drag here, so the card stops following the pointer
        // even without a release.
        if (director != nullptr)
            director->SetDraggedControl(nullptr);
        return;
    }
    // The director draws in screen pixels: the face goes centred on the
    // pointer, the value label by the same step from where it lies.
    const CQVGuiExtent face = m_border.GetExtent();
    const CQVGuiExtent label = m_valueLabel.GetExtent();
    CQVGuiExtent moved = face;
    // With a face 64 wide and 80 high and the pointer at (200, 150), the corner goes to 200 - 32 =
    // 168 and 150 - 40 = 110.
    moved.left = x - face.width / 2;
    moved.top = y - face.height / 2;
    CQVGuiExtent movedLabel = label;
    movedLabel.left = label.left + moved.left - m_extent.left;
    movedLabel.top = label.top + moved.top - m_extent.top;
    m_border.SetExtent(moved);
    m_border.Draw(0.0f);
    m_valueLabel.SetExtent(movedLabel);
    m_valueLabel.Draw(0.0f);
    // The moved extents serve this one draw; without putting them back the card would lose its
    // place in the layout.
    m_border.SetExtent(face);
    m_valueLabel.SetExtent(label);
}

void CQVGuiVossicCard::LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct)
{
    CQVGuiButton::LoadFromLayout(layout, controlStruct);
    // Set after the base has loaded, so that nothing loaded there can replace it.
    m_hilight.GetStyle().SetPulsing(true, false, true);
}
