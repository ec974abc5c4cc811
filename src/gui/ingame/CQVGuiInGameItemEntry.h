// The rows of the in-game item lists: the item's icon in a hexagonal frame
// on the left, its name as the caption and its stack size small over the
// icon's bottom right. CQVGuiInGameItemEntry (inventory, equipment,
// containers) shows a client or server item and marks it equipped, new or
// unusable; CQVGuiStoreItemEntry (the store) shows a server item plainly.
// Panels make entries in code, style them from their list's prototype item
// (SetEntryStyle) and fill them with SetItem each time they are reused.
#pragma once

#include <cstdint>

#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "gui/CQVGuiBorder.h"
#include "gui/CQVGuiRadioButton.h"
#include "gui/CQVGuiText.h"

class CQVGuiListBox;
class CQVSItem;

namespace ItemEntryColours {
inline const Vector kNormal{0.0f, 0.66f, 0.98f};
inline const Vector kHighlight{0.98f, 1.0f, 0.0f};
inline const Vector kNewItem{0.95f, 0.0f, 0.85f};
inline const Vector kUnusable{0.74f, 0.11f, 0.0f};
// The normal border's and the frame's alpha on a new item.
inline constexpr float kNewItemAlpha = 0.5f;
} // namespace ItemEntryColours

// What both entry kinds draw besides their button: the two frames, the icon
// and the count, laid out at the left of the row.
class CQVGuiItemEntryParts {
public:
    static constexpr std::int32_t kIconSize = 56;
    static constexpr std::int32_t kCountHeight = 19;
    static constexpr std::int32_t kCountTop = 37;
    static constexpr std::int32_t kNarrowCountWidth = 21;
    static constexpr std::int32_t kWideCountWidth = 42;
    // Entries narrower than this keep their layout.
    static constexpr std::int32_t kLeastWidth = 57;
    static constexpr const char* kSingleFrame = "lbl_hex_3";
    static constexpr const char* kStackFrame = "lbl_hex_6";
    static constexpr const char* kLargeStackFrame = "lbl_hex_7";
    static constexpr const char* kNoIcon = "inone";
    static constexpr const char* kCountFont = "fnt_d16x16";
    static constexpr std::uint8_t kCountAlignment = 34;
    static constexpr std::uint32_t kNoItemStrRef = 363;

    // The button's style from the prototype parts, the frames' own, the
    // pulsing of the highlight border and the selected frame.
    void SetStyle(CQVGuiButton& button, const CQVGuiText& prototypeText, const CQVGuiBorder& prototypeBorder,
                  const CQVGuiBorder& prototypeHilight, bool pulse);
    // The frames, icon and count at the row's left, the button's borders
    // right of the icon; false for a row too narrow. The count sits at the
    // icon's bottom, or spans its full height.
    bool Layout(CQVGuiButton& button, const CQVGuiExtent& extent, bool fullHeightCount = false);
    void Draw(CQVGuiButton& button, float timeStep);
    // Both frames show the picture.
    void SetFrames(const char* picture);
    // The frame and count of the stack size (none under 2).
    void ShowStack(std::int32_t stackSize);
    void SetCount(const CExoText& text);
    void SetIcon(const CResName& name);

    CQVGuiBorder& GetFrame() { return m_frame; }
    CQVGuiBorder& GetSelectedFrame() { return m_selectedFrame; }
    CQVGuiBorder& GetIcon() { return m_icon; }
    CQVGuiText& GetCount() { return m_count; }
    const CQVGuiBorder& GetFrame() const { return m_frame; }
    const CQVGuiBorder& GetSelectedFrame() const { return m_selectedFrame; }
    const CQVGuiBorder& GetIcon() const { return m_icon; }
    const CQVGuiText& GetCount() const { return m_count; }

private:
    CQVGuiBorder m_frame;
    CQVGuiBorder m_selectedFrame;
    CQVGuiBorder m_icon;
    CQVGuiText m_count;
};

// The server item of an entry's id, a client id (bit 31) or a server id;
// null for the invalid id or an item that is gone.
CQVSItem* FindEntryItem(ObjectId id);
// The item's name in the client's language.
CExoText GetItemDisplayName(CQVSItem& item);

class CQVGuiInGameItemEntry : public CQVGuiRadioButton {
public:
    // Flag bits.
    static constexpr std::uint8_t kPulse = 1u << 0;
    static constexpr std::uint8_t kEquipped = 1u << 1;
    static constexpr std::uint8_t kNew = 1u << 2;
    // Usability states, set by the equipment panel.
    static constexpr std::uint8_t kUsable = 0;
    static constexpr std::uint8_t kCurrentlyEquipped = 1;
    static constexpr std::uint8_t kFailsEquipRules = 2;
    static constexpr std::uint8_t kDoesNotPair = 3;
    // The suffix of an equipped item's name: " (" string ")".
    static constexpr std::uint32_t kEquippedStrRef = 32346;

    CQVGuiInGameItemEntry();
    ~CQVGuiInGameItemEntry() override;

    void SetExtent(const CQVGuiExtent& extent) override;
    void Draw(float timeStep) override;
    // Entries take their look from SetEntryStyle only.
    void SetStyle(const CQVGuiExtent&, const CQVGuiTextInfo&, const CQVGuiBorderInfo&,
                  const CQVGuiBorderInfo&) override
    {
    }
    void CopyStyleFrom(const CQVGuiExtent&, const CQVGuiButton&) override {}
    // The prototype item's caption text and two borders, the row width; the
    // pulse flag makes the highlight border and the selected frame pulse.
    virtual void SetEntryStyle(const CQVGuiText& prototypeText, const CQVGuiBorder& prototypeBorder,
                               const CQVGuiBorder& prototypeHilight, std::int32_t width, bool pulse);
    // The list's prototype item (a button) and the list's inner width less
    // twice its padding; false when the list has no button prototype.
    bool SetEntryStyleFromList(const CQVGuiListBox& list, bool pulse);

    // Shows the item (a client or server id): name, with the equipped
    // suffix when equipped; colours, the new-item ones when new; frame and
    // count by stack size; its icon. An invalid or vanished item shows
    // string 363 and "inone".
    void SetItem(ObjectId id, bool equipped, bool isNew);

    ObjectId GetItemId() const { return m_itemId; }
    std::uint8_t GetEntryFlags() const { return m_entryFlags; }
    bool IsEquipped() const { return (m_entryFlags & kEquipped) != 0; }
    bool IsNew() const { return (m_entryFlags & kNew) != 0; }
    std::uint8_t GetUsabilityState() const { return m_usability; }
    void SetUsabilityState(std::uint8_t state) { m_usability = state; }
    CQVGuiItemEntryParts& GetParts() { return m_parts; }
    const CQVGuiItemEntryParts& GetParts() const { return m_parts; }

private:
    ObjectId m_itemId = kInvalidObjectId;
    CQVGuiItemEntryParts m_parts;
    std::uint8_t m_entryFlags = 0;
    std::uint8_t m_usability = kUsable;
};

class CQVGuiStoreItemEntry : public CQVGuiButton {
public:
    CQVGuiStoreItemEntry();
    ~CQVGuiStoreItemEntry() override;

    void SetExtent(const CQVGuiExtent& extent) override;
    void Draw(float timeStep) override;
    void SetStyle(const CQVGuiExtent&, const CQVGuiTextInfo&, const CQVGuiBorderInfo&,
                  const CQVGuiBorderInfo&) override
    {
    }
    void CopyStyleFrom(const CQVGuiExtent&, const CQVGuiButton&) override {}
    // As the in-game entry's, always pulsing.
    virtual void SetEntryStyle(const CQVGuiText& prototypeText, const CQVGuiBorder& prototypeBorder,
                               const CQVGuiBorder& prototypeHilight, std::int32_t width);
    // As the in-game entry's.
    bool SetEntryStyleFromList(const CQVGuiListBox& list);

    // Shows the server item: name, frame and count, icon. An invalid or
    // vanished item shows string 363 and "inone" and keeps its frames and
    // count.
    void SetItem(ObjectId serverId);

    ObjectId GetItemId() const { return m_itemId; }
    CQVGuiItemEntryParts& GetParts() { return m_parts; }
    const CQVGuiItemEntryParts& GetParts() const { return m_parts; }

private:
    ObjectId m_itemId = kInvalidObjectId;
    CQVGuiItemEntryParts m_parts;
};
