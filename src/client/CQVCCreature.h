// The client's copy of a creature: what the player sees of it. It shows the
// body model of its appearance row, and keeps the distance and height the
// follow camera stands at behind it. It holds the combat stance the server sets directly when the creature itself comes
// under attack or lets its guard down, its statistics as the server sent
// them (which the character and level-up screens edit), and the entries of
// its action menu.
#pragma once

#include <cstdint>
#include <vector>

#include "client/CQVCLevelUpStats.h"
#include "client/CQVCObject.h"

class CQVCCreature : public CQVCObject {
public:
    // Client creatures are given their id when the server's update brings
    // them.
    CQVCCreature();
    ~CQVCCreature() override;

    // The camera stands this far behind a creature whose appearance row
    // gives no usable distance, and looks at this height above its feet.
    static constexpr float kDefaultCameraDistance = 8.0f;
    static constexpr float kMaxCameraDistance = 50.0f;
    static constexpr float kDefaultCameraHeight = 1.5f;
    // The body model is loaded as an object of this kind.
    static constexpr std::int32_t kBodyModelKind = 0;

    // The body model of the appearance table's row ("ModelName"), the camera
    // distance ("CameraDistance") and the camera height ("HEIGHT" plus
    // "CameraHeightOffset"). A missing row or model leaves the creature
    // without a model, logged; a missing or bad distance or height takes
    // the default.
    bool LoadAppearance(std::uint16_t appearance);
    std::uint16_t GetAppearance() const { return m_appearance; }
    // The row alone, for a creature whose model is not the row's.
    void SetAppearanceRow(std::uint16_t appearance) { m_appearance = appearance; }
    float GetCameraDistance() const { return m_cameraDistance; }
    float GetCameraHeight() const { return m_cameraHeight; }

    // The combat stance: set while the creature stands ready to fight.
    void SetCombatMode(std::int32_t on) { m_combatMode = on != 0 ? 1 : 0; }
    std::int32_t GetCombatMode() const { return m_combatMode; }
    void ClientSetCombatMode(std::int32_t inCombat) override { SetCombatMode(inCombat); }

    // The walking speed in metres a second the server's updates bring; 0
    // until one has.
    void SetWalkRate(float rate) { m_walkRate = rate; }
    float GetWalkRate() const { return m_walkRate; }

    // A conversation hides the creature's equipped items, or its held
    // item, while it runs and shows them again as it ends.
    void HideEquippedItems() { m_equippedItemsHidden = 1; }
    void RestoreEquippedItems() { m_equippedItemsHidden = 0; }
    void HideHeldItem() { m_heldItemHidden = 1; }
    void RestoreHeldItem() { m_heldItemHidden = 0; }
    std::int32_t AreEquippedItemsHidden() const { return m_equippedItemsHidden; }
    std::int32_t IsHeldItemHidden() const { return m_heldItemHidden; }

    // The object the creature keeps turning to face; kInvalidObjectId
    // clears it, as a script setting the facing does.
    void SetFacingTarget(ObjectId id) { m_facingTarget = id; }
    ObjectId GetFacingTarget() const { return m_facingTarget; }
    void ClientSetFacingTarget(ObjectId target) override { SetFacingTarget(target); }

    // What the object updates keep of the creature's place and facing: the
    // position the server last sent, the facing it shows now and the one
    // it turns to, and whether it came back into view since (the next
    // update then places it where the server says).
    void SetLastKnownPosition(const Vector& position) { m_lastKnownPosition = position; }
    const Vector& GetLastKnownPosition() const { return m_lastKnownPosition; }
    void SetCurrentFacing(const Vector& facing) { m_currentFacing = facing; }
    const Vector& GetCurrentFacing() const { return m_currentFacing; }
    void SetTargetFacing(const Vector& facing) { m_targetFacing = facing; }
    const Vector& GetTargetFacing() const { return m_targetFacing; }
    void SetReentry(bool reentry) { m_reentry = reentry; }
    bool IsReentry() const { return m_reentry; }
    // The weapons' powered state (their glow while the creature fights).
    void SetWeaponsPowered(std::int32_t on) { m_weaponsPowered = on != 0 ? 1 : 0; }
    std::int32_t GetWeaponsPowered() const { return m_weaponsPowered; }
    // Set while the creature shows the marker of the player's perception.
    void SetPerceptionMarkerFlag(bool on) { m_perceptionMarker = on; }
    bool HasPerceptionMarkerFlag() const { return m_perceptionMarker; }

    CQVCLevelUpStats& GetStats() { return m_stats; }
    const CQVCLevelUpStats& GetStats() const { return m_stats; }

    // The action menu: adds the creature's powers for a menu on itself
    // (friendly powers, no exclusions) or on a target at the squared
    // distance (hostile powers), after the entries already listed.
    void AppendPowerMenu(bool onSelf, float squaredDistance, std::int32_t currentPoints, std::uint32_t itemMask);
    std::vector<CQVCActionMenuEntry>& GetActionMenu() { return m_actionMenu; }

    // The free file name in the folder for the creature's character: its
    // first and last names joined, as the vault names its files.
    CExoText MakeCharacterFileName(const CExoText& folder) const;

    CQVCCreature* AsClientCreature() override { return this; }

private:
    std::uint16_t m_appearance = 0;
    float m_cameraDistance = kDefaultCameraDistance;
    float m_cameraHeight = kDefaultCameraHeight;
    std::int32_t m_combatMode = 0;
    float m_walkRate = 0.0f;
    std::int32_t m_equippedItemsHidden = 0;
    std::int32_t m_heldItemHidden = 0;
    ObjectId m_facingTarget = kInvalidObjectId;
    Vector m_lastKnownPosition;
    Vector m_currentFacing{0.0f, 1.0f, 0.0f};
    Vector m_targetFacing{0.0f, 1.0f, 0.0f};
    bool m_reentry = false;
    std::int32_t m_weaponsPowered = 0;
    bool m_perceptionMarker = false;
    CQVCLevelUpStats m_stats;
    std::vector<CQVCActionMenuEntry> m_actionMenu;
};
