// The container panel: what a placeable (or a container item) holds, put up
// modally when the server opens it for the player. The container view lists
// its items, read only: OK takes everything, Cancel leaves them. The give
// view lists the party's items but its plot items: accepting one gives it
// to the container. The in-game director makes it with the in-game panels,
// owns it and shows it (CQVGuiInGameDirector::ShowContainer).
#pragma once

#include "game/CGameObject.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVItemRepository;

class CQVGuiContainer : public CQVGuiPanel {
public:
    // Talk-table strings.
    static constexpr std::uint32_t kGiveTitleStrRef = 392;
    static constexpr std::uint32_t kItemsTitleStrRef = 393;
    static constexpr std::uint32_t kEmptyTitleStrRef = 394;
    static constexpr std::uint32_t kTakeAllStrRef = 38542;
    static constexpr std::uint32_t kGiveStrRef = 38543;
    static constexpr std::uint32_t kSwitchStrRef = 47884;
    // Flag bits.
    static constexpr std::uint8_t kContainerView = 1u << 0;
    static constexpr std::uint8_t kRebuildGiveList = 1u << 1;
    static constexpr std::uint8_t kWaitOneUpdate = 1u << 2;

    explicit CQVGuiContainer(CQVGuiDirector* director);
    ~CQVGuiContainer() override;

    // The container's items (the id as the server sent it, a client id)
    // and whether it reported any.
    void ShowContainerView(ObjectId container, std::int32_t hasItems);
    // The party's items that may be given; the old selection kept, or the
    // first.
    void ShowGiveView(bool keepSelection);

    // A give waits one update for the server, then the give list is built
    // again.
    void Update(float timeStep) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    // The pointer moves to OK unless "DontMoveCursor" is set, and back when
    // the panel goes.
    void OnActivate() override;
    void OnDeactivate() override;

    ObjectId GetContainer() const { return m_container; }
    std::uint8_t GetHasItems() const { return m_hasItems; }
    std::uint8_t GetViewFlags() const { return m_flags; }
    CQVGuiListBox& GetItemList() { return m_items; }
    CQVGuiLabel& GetTitle() { return m_message; }
    CQVGuiButton& GetOkButton() { return m_ok; }
    CQVGuiButton& GetCancelButton() { return m_cancel; }
    CQVGuiButton& GetSwitchButton() { return m_giveItems; }

    // The repository the container view lists: the placeable's, else the
    // container item's; null for any other id.
    static CQVItemRepository* FindContents(ObjectId container);

private:
    void OnOkButton(CQVGuiControl* control);
    void OnCancelButton(CQVGuiControl* control);
    void OnSwitchButton(CQVGuiControl* control);
    void OnGiveItem(CQVGuiControl* control);
    // OK and its label, and the switch button naming the other view.
    void SetCaptions(std::uint32_t title, std::uint32_t ok, std::uint32_t other);
    // 25/2 with take-all, then the director takes the panel down.
    void Close(bool takeAll);

    CQVGuiLabel m_message;
    CQVGuiLabel m_buttonLabel;
    CQVGuiLabel m_okLabel;
    CQVGuiLabel m_cancelLabel;
    CQVGuiLabel m_bLabel;
    CQVGuiLabel m_xLabel;
    CQVGuiListBox m_items;
    CQVGuiButton m_ok;
    CQVGuiButton m_cancel;
    CQVGuiButton m_giveItems;
    ObjectId m_container = kInvalidObjectId;
    std::uint8_t m_hasItems = 0;
    std::uint8_t m_flags = kContainerView;
    bool m_pointerSaved = false;
};
