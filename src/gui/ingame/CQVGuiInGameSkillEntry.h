// A row of the abilities page's skill list and of the skill information
// box: a skill's, feat's or power's icon in a hexagonal frame at the left
// and its name beside it. Its style comes from a list's prototype item
// (ApplyListStyle); the label styles of its base are not taken.
#pragma once

#include <cstdint>

#include "gui/CQVGuiBorder.h"
#include "gui/CQVGuiLabelHilight.h"

class CQVGuiInGameSkillEntry : public CQVGuiLabelHilight {
public:
    static constexpr std::int32_t kIconSize = 42;
    // Narrower rectangles keep the entry's layout.
    static constexpr std::int32_t kLeastWidth = kIconSize + 1;
    enum Kind : std::int32_t { kSkill = 0, kFeat = 1, kPower = 2 };

    void SetExtent(const CQVGuiExtent& extent) override;
    void Draw(float timeStep) override;
    void SetStyle(const CQVGuiExtent&, const CQVGuiTextInfo&, const CQVGuiBorderInfo&,
                  const CQVGuiBorderInfo&) override
    {
    }
    void CopyStyleFrom(const CQVGuiExtent&, const CQVGuiLabelHilight&) override {}

    // The text, the borders (blue, and yellow pulsing its frame while
    // highlighted), the icon frames ("lbl_hex_3" in blue, and yellow
    // pulsing its fill) and the extent (0, 0, width, 42).
    virtual void ApplyListStyle(const CQVGuiTextInfo& textStyle, const CQVGuiBorderInfo& borderStyle,
                                const CQVGuiBorderInfo& hilightStyle, std::int32_t width);
    // The entry's icon and name: "inone" and string 0 for an id the table
    // lacks.
    void SetAbility(std::int32_t id, std::int32_t kind);

    const CQVGuiBorder& GetIconFrame() const { return m_iconFrame; }
    const CQVGuiBorder& GetIconHilightFrame() const { return m_iconHilightFrame; }
    const CQVGuiBorder& GetIcon() const { return m_icon; }

private:
    CQVGuiBorder m_iconFrame;
    CQVGuiBorder m_iconHilightFrame;
    CQVGuiBorder m_icon;
};
