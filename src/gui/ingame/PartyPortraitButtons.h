// The party pages' portrait buttons. In normal play two buttons show the
// party's second and third members, whom a press makes the leader. In the
// modules that let the player look at any companion (the server's
// NPC-browse flag) a press only shows that member on the page, and two
// arrows scroll the portraits through the available companions and the
// player's own creature. The equipment, character and abilities pages share
// this.
#pragma once

#include <cstdint>

class CClientExoApp;
class CQVCCreature;
class CQVGuiButton;
class CQVGuiControl;
class CQVGuiPanel;
class IosFloatingButtonIcon;

// The first button shows member 1's portrait (the fill of both its borders)
// and is visible with two members or more; the second shows member 2's with
// three or more. Answers the party's member count, 0 without a client.
std::int32_t ShowPartyPortraits(CClientExoApp* client, CQVGuiButton& first, CQVGuiButton& second);

class PartyMemberSwitcher {
public:
    // The shown member: the party leader (in NPC-browse, the player's own
    // creature), else an NPC slot of the party table.
    static constexpr std::uint8_t kShownLeader = 255;
    // A button's member (its user value): the player's creature, or none.
    static constexpr std::int64_t kMemberPlayer = -1;
    static constexpr std::int64_t kMemberNone = -2;
    static constexpr std::int32_t kNpcSlots = 9;

    PartyMemberSwitcher(CQVGuiPanel& panel, CQVGuiButton& change1, CQVGuiButton& change2, CQVGuiButton& left,
                        CQVGuiButton& right, IosFloatingButtonIcon& glyph);

    bool IsNpcBrowse() const;
    // The client creature of an NPC slot of the party table, or of the
    // player (kMemberPlayer); null when it has none.
    CQVCCreature* GetMemberCreature(std::int64_t member) const;
    // The creature the page shows: the shown NPC slot's in NPC-browse, else
    // the party leader (the player's own creature in NPC-browse).
    CQVCCreature* GetShownCreature() const;
    std::uint8_t GetShown() const { return m_shown; }
    void SetShown(std::uint8_t shown) { m_shown = shown; }
    // Back to the leader, the buttons' members forgotten.
    void Reset();
    // The buttons and the Y glyph (visible with two members or more); with
    // show false every button hides.
    void Refresh(bool show);
    // NPC-browse: the pressed button's member becomes the shown one; false,
    // nothing changed, when it has no creature.
    bool BrowseTo(const CQVGuiControl* pressed);
    // NPC-browse: the next available companion after the shown one, else
    // the player's creature.
    void BrowseNext();
    // NPC-browse: the arrows move the two portraits one place.
    void ScrollLeft();
    void ScrollRight();

private:
    bool IsCandidate(std::int64_t member) const;
    void ShowMember(CQVGuiButton& button, std::int64_t member);

    CQVGuiPanel& m_panel;
    CQVGuiButton& m_change1;
    CQVGuiButton& m_change2;
    CQVGuiButton& m_left;
    CQVGuiButton& m_right;
    IosFloatingButtonIcon& m_glyph;
    std::uint8_t m_shown = kShownLeader;
};
