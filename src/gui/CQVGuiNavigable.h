// A control that takes keyboard and game-controller focus and hands it to
// one of its four neighbours on a direction event, skipping disabled ones.
// Buttons, sliders, list boxes and edit boxes are navigable.
#pragma once

#include <array>
#include <cstdint>

#include "gui/CQVGuiControl.h"

class CQVGuiNavigable : public CQVGuiControl {
public:
    // Neighbour directions.
    static constexpr std::int32_t kUp = 0;
    static constexpr std::int32_t kLeft = 1;
    static constexpr std::int32_t kDown = 2;
    static constexpr std::int32_t kRight = 3;
    static constexpr std::int32_t kDirections = 4;

    CQVGuiNavigable();

    void OnHover(bool entering) override;
    void HandleInputEvent(std::int32_t event, bool pressed) override;
    CQVGuiNavigable* AsNavigable() override { return this; }
    // MOVETO's LEFT, RIGHT, UP and DOWN (each 0 when absent), then the
    // control's fields.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& controlStruct) override;

    // Other directions are ignored.
    void SetNeighbor(std::int32_t direction, CQVGuiControl* control);
    // Null for other directions.
    CQVGuiControl* GetNeighbor(std::int32_t direction) const;

    // The neighbour IDs a layout gave, until the panel links them to its
    // controls as it releases the layout (LinkNeighbors).
    std::int32_t GetNeighborId(std::int32_t direction) const;
    bool HasPendingNeighborIds() const { return m_pendingIds; }
    // Each neighbour becomes the control the lookup gives for its ID.
    template <typename Lookup>
    void LinkNeighbors(Lookup lookup)
    {
        for (std::int32_t direction = 0; direction < kDirections; ++direction) {
            m_neighbors[static_cast<std::size_t>(direction)] = lookup(m_neighborIds[static_cast<std::size_t>(direction)]);
        }
        m_pendingIds = false;
    }

    // The control a direction event moves focus to: the first enabled
    // neighbour along the direction, or null when the walk ends without one.
    CQVGuiControl* FindNeighborToFocus(std::int32_t direction);

private:
    std::array<CQVGuiControl*, kDirections> m_neighbors{};
    // A layout without MOVETO, or without one of its fields, names the
    // control with ID 0.
    std::array<std::int32_t, kDirections> m_neighborIds{};
    bool m_pendingIds = false;
};
