// The modal confirmation box on the layout "confirm": a message, an
// optional icon, OK and an optional Cancel. A panel fills it (text,
// captions, whether Cancel is offered, a callback), adds it to the director
// as a modal panel and reads the confirmed bit in its callback. The box grows
// to fit its text, up to 440 x 280, and scrolls what still does not fit.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

namespace GuiEvent {
inline constexpr std::int32_t kMessageOk = 502;
inline constexpr std::int32_t kMessageCancel = 503;
inline constexpr std::int32_t kBack = 46;
inline constexpr std::int32_t kTextUp = 57;
inline constexpr std::int32_t kTextDown = 58;
} // namespace GuiEvent

class CQVGuiMessageBox : public CQVGuiPanel {
public:
    // State bits.
    static constexpr std::uint8_t kConfirmed = 0x01;
    static constexpr std::uint8_t kCancelOffered = 0x02;
    static constexpr std::uint8_t kButtonsHidden = 0x08;
    static constexpr std::uint8_t kIconShown = 0x10;

    static constexpr std::int32_t kOkStrRef = 1580;
    static constexpr std::int32_t kCancelStrRef = 1581;
    static constexpr std::int32_t kGameOverStrRef = 42351;

    using Callback = std::function<void(CQVGuiMessageBox& box, void* user)>;

    explicit CQVGuiMessageBox(CQVGuiDirector* director);
    ~CQVGuiMessageBox() override;

    void HandleInputEvent(std::int32_t event, bool pressed) override;
    void OnActivate() override;
    void OnDeactivate() override;

    virtual void SetMessageText(const CExoText& text);
    virtual void SetMessageStrRef(std::uint32_t stringRef);
    virtual void SetOkButtonStrRef(std::uint32_t stringRef);
    virtual void SetCancelButtonStrRef(std::uint32_t stringRef);
    virtual void HideButtons();
    virtual void RestoreDefaultButtons();

    void SetAllowCancel(bool allow);
    // A null target means no callback. A panel or control as the target is
    // forgotten when it is destroyed while the box is on screen.
    template <typename Target>
    void SetCallback(Target* target, void (Target::*function)(CQVGuiMessageBox&, void*), void* user)
    {
        m_callbackTarget = nullptr;
        if (target == nullptr || function == nullptr) {
            m_callback = nullptr;
            return;
        }
        m_callback = [target, function](CQVGuiMessageBox& box, void* data) { (target->*function)(box, data); };
        m_callbackUser = user;
        if constexpr (std::is_base_of_v<CQVGuiObject, Target>)
            m_callbackTarget = target;
    }
    // The director tells every box on screen of a GUI object going away.
    void ForgetCallbackTarget(const CQVGuiObject* object)
    {
        if (object != nullptr && object == m_callbackTarget) {
            m_callback = nullptr;
            m_callbackTarget = nullptr;
        }
    }
    bool HasCallback() const { return static_cast<bool>(m_callback); }
    void SetIcon(const CResName& image);
    // The notice that the player's game has ended; OK returns to the main
    // menu.
    void ShowGameOver();
    void OnGameOverClosed(CQVGuiMessageBox& box, void* user);

    // The input mode the box gives back when it goes; -1 none.
    std::int32_t GetSavedInputMode() const { return m_savedInputMode; }
    void SetSavedInputMode(std::int32_t mode) { m_savedInputMode = mode; }

    bool IsConfirmed() const { return (m_state & kConfirmed) != 0; }
    std::uint8_t GetState() const { return m_state; }
    CQVGuiButton& GetOkButton() { return m_ok; }
    CQVGuiButton& GetCancelButton() { return m_cancel; }
    CQVGuiListBox& GetMessageList() { return m_list; }
    CQVGuiLabel& GetMessageLabel() { return m_message; }
    CQVGuiLabel& GetIconLabel() { return m_icon; }

private:
    void OnOkButton(CQVGuiControl* button);
    void OnCancelButton(CQVGuiControl* button);
    void RefreshVisibility();
    void Relayout();
    void PlaceMessage();
    // The width a button needs for its caption to fit two lines.
    std::int32_t FitButton(CQVGuiButton& button);
    void Close();

    CQVGuiLabel m_message;
    CQVGuiLabel m_icon;
    CQVGuiButton m_ok;
    CQVGuiButton m_cancel;
    CQVGuiListBox m_list;
    std::uint8_t m_state = kCancelOffered;
    CQVGuiExtent m_layoutPanel;
    CQVGuiExtent m_layoutList;
    std::int32_t m_savedInputMode = 0;
    Callback m_callback;
    const CQVGuiObject* m_callbackTarget = nullptr;
    void* m_callbackUser = nullptr;
};
