// The base of the conversation panels: shows the spoken line (the entry),
// offers the player's replies as numbered rows answering keys and gamepad
// buttons, and reports the chosen row to the in-game director, which hands
// it to the server's conversation. Its only request of the server is
// skipping the owner's current line.
#pragma once

#include <array>
#include <cstdint>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"
#include "gui/CQVGuiPanel.h"

class CQVGuiInGameDirector;

// The screen values the conversation panels are laid out by: the GUI
// director's screen (W x H), the margins, the height of a 21:9 picture (P)
// and the bars above and below it (B).
struct DialogScreen {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t gameWidth = 0;
    std::int32_t gameHeight = 0;
    bool phone = false;
    std::int32_t marginX = 0;
    std::int32_t marginY = 0;
    std::int32_t pictureHeight = 0;
    std::int32_t barHeight = 0;

    static DialogScreen Of(const CQVGuiDirector* director);
};

class CQVGuiDialog : public CQVGuiPanel {
public:
    static constexpr std::int32_t kMaxReplies = 20;
    // The flags byte.
    static constexpr std::uint8_t kEntryOnly = 0x01;
    static constexpr std::uint8_t kTextDeferred = 0x02;
    static constexpr std::uint8_t kDeferFirstLine = 0x04;
    // The digit keys' events: row 0 to 8.
    static constexpr std::int32_t kFirstDigitEvent = 254;
    static constexpr std::int32_t kLastDigitEvent = 262;

    explicit CQVGuiDialog(CQVGuiDirector* director);
    ~CQVGuiDialog() override;

    void HandleInputEvent(std::int32_t event, bool pressed) override;

    // The conversation's operations, in the order the kinds extend them.
    // SelectReply hands a row below the count to the in-game director: 1;
    // any other row does nothing: 0.
    virtual std::int32_t SelectReply(std::int32_t row);
    virtual void ClearDisplay();
    // Rows past 20 are dropped; an empty text gets no label but keeps its
    // row's index. The second count is not used; show 0 fills the rows
    // without offering them (the director chooses a lone empty reply).
    virtual void SetReplies(std::int32_t count, const CExoText* texts, const std::int32_t* indices,
                            std::int32_t secondCount, std::int32_t show);
    virtual void SetOwner(ObjectId owner) { m_owner = owner; }
    virtual void ShowEntry(const CExoText& text);
    virtual void ShowEntryText();
    virtual void OnReplyLabelAccept(CQVGuiControl* control) { (void)control; }

    // The reply index of a row; -1 outside 0 .. count - 1.
    std::int32_t GetReplyIndex(std::int32_t row) const;
    // The next conversation's first line waits for the bars.
    void SetDeferFirstLine() { m_dialogFlags |= kDeferFirstLine; }
    // Written and read back by the director with the reply list.
    void SetReplyListToken(std::uint32_t token) { m_replyListToken = token; }
    std::uint32_t GetReplyListToken() const { return m_replyListToken; }

    std::int32_t GetReplyCount() const { return m_replyCount; }
    ObjectId GetOwner() const { return m_owner; }
    std::uint8_t GetDialogFlags() const { return m_dialogFlags; }
    const CExoText& GetEntryText() const { return m_entryText; }
    const CQVGuiLabel& GetReplyLabel(std::int32_t row) const { return m_replyLabels[static_cast<std::size_t>(row)]; }
    CQVGuiListBox& GetReplyList() { return m_replies; }
    CQVGuiLabel& GetMessageLabel() { return m_message; }
    const Vector& GetReplyColour() const { return m_replyColour; }

protected:
    // The in-game director of the GUI director's client; null without one.
    CQVGuiInGameDirector* InGameDirector() const;
    // The reply labels copy the list's prototype item at the width given
    // and light up when a game controller highlights them.
    void StyleReplyLabels(std::int32_t width);
    void OnReplyLabelHighlight(CQVGuiControl* control);
    void OnReplyLabelUnhighlight(CQVGuiControl* control);
    // Asks the server to end the owner's current line.
    void SkipLine();

    std::int32_t m_replyCount = 0;
    std::array<CQVGuiLabel, kMaxReplies> m_replyLabels;
    std::array<std::int32_t, kMaxReplies> m_replyIndices{};
    ObjectId m_owner = kInvalidObjectId;
    std::uint32_t m_replyListToken = 0;
    CQVGuiListBox m_replies;
    CQVGuiLabel m_message;
    Vector m_replyColour{0.0f, 0.0f, 0.0f};
    CExoText m_entryText;
    std::uint8_t m_dialogFlags = kEntryOnly | kDeferFirstLine;
};
