// One entry of the key mapping screen: the action's name on the left, the
// name of its key in a second button 195 pixels wide on the right. The entry
// reads its row of the "keymap" table (whether it is listed, its page, sort
// position, input classes and texts), remembers the key its event had when
// it was shown, and holds the key the player chose until the screen's
// Accept applies and stores it. Locked rows ("ForceDisplay") are shown grey
// and cannot be changed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/CExoSettingsFile.h"
#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "gui/CQVGuiButton.h"

class C2DA;
class CExoInputEventDesc;
class CQVGuiInGameOptKeyMappings;

class CQVGuiKeyMapButton : public CQVGuiButton {
public:
    // Which row of the table the entry stands for.
    static constexpr std::int32_t kSingleRow = 0;
    static constexpr std::int32_t kRowB = 1;
    static constexpr std::int32_t kRowA = 2;
    // The key part's width and the gap before it.
    static constexpr std::int32_t kKeyPartWidth = 195;
    static constexpr std::int32_t kKeyPartGap = 2;
    // The talk-table text of an action without a key.
    static constexpr std::uint32_t kNoKeyStrRef = 48144;

    static inline const Vector kUnchangedColour{0.0f, 0.64f, 0.96f};
    static inline const Vector kChangedColour{0.95f, 0.0f, 0.85f};
    static inline const Vector kAwaitingColour{0.98f, 1.0f, 0.0f};
    static inline const Vector kLockedBorderColour{0.35f, 0.35f, 0.35f};
    static inline const Vector kLockedCaptionColour{0.0f, 0.33f, 0.49f};

    // The entry of the row, styled after the panel's list's prototype item;
    // null when the row is not listed (neither "ReMappable" nor
    // "ForceDisplay", disabled, or action 208).
    static std::unique_ptr<CQVGuiKeyMapButton> CreateForRow(CQVGuiInGameOptKeyMappings& panel, std::int32_t action,
                                                            std::int32_t rowKind);
    ~CQVGuiKeyMapButton() override;

    // The action part takes the extent but the key part's 197 pixels on
    // the right.
    void SetExtent(const CQVGuiExtent& extent) override;
    void Draw(float timeStep) override;
    // The action part, else the key part.
    CQVGuiControl* HitTest(std::int32_t x, std::int32_t y) override;

    // "Action%d", "Action%dA" or "Action%dB".
    static CExoText GetRowLabel(std::int32_t action, std::int32_t rowKind);
    CExoText GetRowLabel() const { return GetRowLabel(m_action, m_rowKind); }

    // Shows the action's name and help, and the name of its key: the chosen
    // key when changed, else the event's key now, which becomes the current
    // key; "no key" (48144) for none.
    void LoadRow();
    // Offers the key: 0 when it was taken (actions sharing an input class
    // with it lose it), 2 when it may not be bound.
    std::int32_t AssignKey(std::int32_t key);
    // The "Language0" default (26 for action 219); a row without one is
    // left alone.
    void ResetToDefault();
    // Unbound by another entry taking its key.
    void Unbind();
    // The chosen key to the event, when it has one, and into the batch of
    // the "Keymapping" entries to write.
    void ApplyAndStore(std::vector<CExoSettingsEntry>& entries);
    // Both parts' normal borders in the changed or unchanged colour, the key
    // part no longer pulsing.
    void ShowChangeColour();
    void ShowAwaitingKey();

    // The key the entry stands for: the chosen one when changed, else the
    // current one.
    std::int32_t GetKey() const { return m_changed != 0 ? m_newKey : m_currentKey; }
    std::int32_t GetAction() const { return m_action; }
    std::int32_t GetRowKind() const { return m_rowKind; }
    bool IsChanged() const { return m_changed != 0; }
    bool IsLocked() const { return m_locked != 0; }
    std::int32_t GetNewKey() const { return m_newKey; }
    std::int32_t GetCurrentKey() const { return m_currentKey; }
    std::uint32_t GetClassBits() const { return m_classBits; }
    std::int32_t GetPage() const { return m_page; }
    std::int32_t GetSortPos() const { return m_sortPos; }
    CQVGuiButton& GetKeyPart() { return m_keyPart; }
    const CQVGuiButton& GetKeyPart() const { return m_keyPart; }

private:
    CQVGuiKeyMapButton(CQVGuiInGameOptKeyMappings& panel, std::int32_t action, std::int32_t rowKind);

    // The table's number in the row's column, 0 when absent.
    static std::int32_t RowInt(const CExoText& rowLabel, const char* column);
    std::int32_t RowInt(const char* column) const { return RowInt(GetRowLabel(), column); }
    // The control of this row on the event's descriptor: the second
    // control for the A row of a key pair, else the first.
    std::int32_t& KeyOf(CExoInputEventDesc& desc) const;
    CExoInputEventDesc* FindDescriptor() const;
    void SetPartColours(const Vector& colour);

    void OnActivate(CQVGuiControl* control);
    void OnHighlight(CQVGuiControl* control);

    CQVGuiButton m_keyPart;
    CQVGuiInGameOptKeyMappings* m_panel;
    std::int32_t m_action;
    std::int32_t m_rowKind;
    std::int32_t m_changed = 0;
    std::int32_t m_newKey = 0;
    std::int32_t m_currentKey = -1;
    std::int32_t m_locked = 0;
    std::uint32_t m_classBits = 0;
    std::int32_t m_page = 0;
    std::int32_t m_sortPos = 0;
};
