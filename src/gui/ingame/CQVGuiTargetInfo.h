// The target's box of the heads-up display: the selected object's name, its
// health bar and three columns of the actions the leader can take on it,
// floating beside the object on the screen. The display owns it, binds it
// from its own layout and draws, hit-tests and updates it; its controls are
// not in the display's control list and lie in the box's own coordinates.
// The player's choice in a column is remembered per kind of target, so that
// a choice made on one hostile creature carries to the next.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "client/CQVCCreatureStats.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiProgressBar.h"
#include "gui/ingame/CQVGuiActionColumn.h"

class CQVCCreature;
class CQVCObject;
class CQVGuiMainInterface;

class CQVGuiTargetInfo {
public:
    static constexpr std::size_t kColumns = 3;
    // Kinds of target (CQVCObject::GetActionTargetKind): 0 door or
    // container, 1 trigger, 2 other object or friendly creature, 3 hostile
    // creature; -1 none, and 255 before the first update.
    static constexpr std::size_t kTargetKinds = 4;
    static constexpr std::int8_t kNoTargetKind = -1;
    static constexpr std::uint32_t kNoRememberedAction = 0xFFFFFFFFu;
    // The box stands this far above the object's point, and keeps this far
    // off the bounds' bottom edge.
    static constexpr std::int32_t kPointMargin = 32;
    // How long the box keeps still after the pointer left it.
    static constexpr float kHoldSeconds = 0.5f;
    static constexpr float kRefusalSeconds = 5.0f;
    // Flag bits.
    static constexpr std::uint8_t kShown = 0x01;
    static constexpr std::uint8_t kPointerOver = 0x02;

    CQVGuiTargetInfo();

    // Binds target columns 0-2, "LBL_NAME", "LBL_NAMEBG", "LBL_HEALTHBG" and
    // "PB_HEALTH" from the display's layout and measures the gaps below
    // the name.
    void Bind(CQVGuiMainInterface& hud);
    void SetBounds(const CQVGuiExtent& bounds) { m_bounds = bounds; }
    // The display the box belongs to, before any binding.
    void SetOwner(CQVGuiMainInterface* owner) { m_owner = owner; }

    // Rebuilds the lists and columns, the name and health and the box's
    // place for the target (null: the box hides).
    void Update(CQVCCreature* leader, bool leaderUnable, CQVCObject* target);
    // Places the box by the object's point on the screen (its visibility:
    // 0 not seen, 1 in front of the camera, 2 behind it), keeping it still
    // while the pointer is on it or just left it.
    void PlaceBoxAt(std::int32_t visible, const Vector& point);
    // Counts the hold and refusal times down by the frame time.
    void AdvanceTimers(float timeStep);
    // Draws the shown box, its controls inside its rectangle on the
    // display at (originX, originY).
    void Draw(float timeStep, std::int32_t originX, std::int32_t originY);
    // The control of the shown box at the point (the display's
    // coordinates); notes whether the pointer is over the box.
    CQVGuiControl* HitTest(std::int32_t x, std::int32_t y);

    // Runs the remembered (or first) action of column c, as the display's
    // own columns do; entering a fight with a hostile target turns the
    // leader's combat mode on.
    void ExecuteAction(std::int32_t column);
    // The entry after the remembered one becomes remembered (the second
    // with none).
    void CycleAction(std::int32_t column);
    // Remembers the action for the current kind of target.
    void RememberAction(std::int32_t column, std::uint32_t action);
    // The health bar's and the frames' fills for a friendly or hostile
    // target, poisoned or not.
    void SetBarStyle(bool friendly, bool poisoned);

    // The name, the health bar and the twelve column buttons.
    bool HoldsNameControl(const CQVGuiControl* control) const;
    bool HoldsColumnControl(const CQVGuiControl* control) const;
    void RefreshFonts();

    std::vector<CQVCActionMenuEntry>& GetActions(std::size_t column) { return m_lists[column % kColumns]; }
    const std::vector<CQVCActionMenuEntry>& GetActions(std::size_t column) const { return m_lists[column % kColumns]; }
    // The entry column c shows: the remembered one for the kind, else the
    // first; null for an empty list.
    const CQVCActionMenuEntry* GetShownEntry(std::size_t column) const;
    std::uint32_t GetRememberedAction(std::size_t kind, std::size_t column) const;
    CQVGuiActionColumn& GetColumn(std::size_t column) { return m_columns[column % kColumns]; }
    const CQVGuiActionColumn& GetColumn(std::size_t column) const { return m_columns[column % kColumns]; }
    CQVGuiLabel& GetNameLabel() { return m_name; }
    const CQVGuiLabel& GetNameLabel() const { return m_name; }
    CQVGuiProgressBar& GetHealthBar() { return m_health; }
    const CQVGuiProgressBar& GetHealthBar() const { return m_health; }
    const CQVGuiExtent& GetBox() const { return m_box; }
    const CQVGuiExtent& GetBounds() const { return m_bounds; }
    bool IsShown() const { return (Flags & kShown) != 0; }
    bool HasActions() const;

    float RefusalSeconds = -1.0f;
    std::uint32_t RefusalStrRef = 0;
    float HoldSeconds = -1.0f;
    std::int8_t TargetKind = static_cast<std::int8_t>(255);
    std::int8_t CurrentColumn = 0;
    std::uint8_t Flags = 0;

private:
    // The remembered slot of the current kind; null for none (kinds
    // outside 0-3, among them -1 and 255).
    std::uint32_t* RememberedSlot(std::size_t column);
    const std::uint32_t* RememberedSlot(std::size_t column) const;
    void UpdateNameAndHealth(CQVCObject* target);
    void LayoutNameAndHealth(const CExoText& text);
    void PlaceBox(CQVCObject* target);

    CQVGuiMainInterface* m_owner = nullptr;
    std::array<std::vector<CQVCActionMenuEntry>, kColumns> m_lists;
    std::array<std::array<std::uint32_t, kColumns>, kTargetKinds> m_remembered;
    std::array<CQVGuiActionColumn, kColumns> m_columns;
    CQVGuiExtent m_box;
    CQVGuiExtent m_bounds;
    CQVGuiLabel m_name;
    CQVGuiLabel m_nameBackground;
    CQVGuiLabel m_healthBackground;
    CQVGuiProgressBar m_health;
    std::uint8_t m_healthGap = 0;
    std::uint8_t m_columnGap = 0;
};
