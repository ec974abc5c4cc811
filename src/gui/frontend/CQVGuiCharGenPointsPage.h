// What the abilities and the skills screens of character generation and
// level-up share: a page of rows (a name, a minus button, the points and a
// plus button) beside the points left, the cost of the next point and a
// description list, with accept, recommended and back along the foot. Each
// screen keeps one page and its own rows; the page binds the shared
// controls, wires the buttons to the screen's events and shows the values
// and the notices the screens give.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiListBox.h"

class CQVGuiCustomPanel;
class CQVGuiDirector;
class CQVGuiLevelUpPanel;
class CQVGuiPanel;

// The panel a screen returns to: the custom character's steps in character
// generation, the level-up panel in level-up.
struct CQVGuiCharGenStepOwner {
    CQVGuiPanel* panel = nullptr;
    CQVGuiCustomPanel* custom = nullptr;
    CQVGuiLevelUpPanel* levelUp = nullptr;

    void Set(CQVGuiCustomPanel* owner);
    void Set(CQVGuiLevelUpPanel* owner);
};

// One row of a page: its name, the points button that selects it, and the
// two buttons that lower and raise the selected row.
struct CQVGuiCharGenPointsRow {
    CQVGuiLabel name;
    CQVGuiButton points;
    CQVGuiButton minus;
    CQVGuiButton plus;

    // The name's and the points caption's colour, pulsing or not.
    void SetLook(const Vector& colour, bool pulsing);
    void SetPulsing(bool pulsing);
    void ShowPoints(std::int32_t points);
    // Hidden buttons also lose their highlight.
    static void Show(CQVGuiButton& button, bool shown);
};

class CQVGuiCharGenPointsPage {
public:
    CQVGuiCharGenPointsPage() = default;
    // The description list lets its item go first.
    ~CQVGuiCharGenPointsPage();
    CQVGuiCharGenPointsPage(const CQVGuiCharGenPointsPage&) = delete;
    CQVGuiCharGenPointsPage& operator=(const CQVGuiCharGenPointsPage&) = delete;

    // The rows' colours: the selected row, the others, and rows of a skill
    // the creature may not use.
    static const Vector kSelectedColour;
    static const Vector kNormalColour;
    static const Vector kUnusableColour;
    // The level-up screens' title.
    static constexpr std::uint32_t kLevelUpTitleStrRef = 1071;
    // GUI sounds: a button's and the description list's when it moves.
    static constexpr std::int32_t kButtonSound = 0;
    static constexpr std::int32_t kStepSound = 1;
    // The screens' events: accept, back, recommended, lower and raise (the
    // step keys and the stick's left and right), and the description's
    // scrolling.
    static constexpr std::int32_t kSecondBack = 46;
    static constexpr std::int32_t kDescriptionUp = 57;
    static constexpr std::int32_t kDescriptionDown = 58;

    // Binds the page's shared controls of the panel's held layout: the
    // title (string 1071 in level-up), the subtitle, the points left and
    // their frame and caption, the cost and its caption, the description
    // list (moving with GUI sound 1) and its caption, and the three foot
    // buttons.
    void Bind(CQVGuiPanel& panel, bool levelUp);
    // Binds a row's controls by their tags.
    static void BindRow(CQVGuiPanel& panel, CQVGuiCharGenPointsRow& row, const char* name, const char* points,
                        const char* minus, const char* plus);
    // Accept and back trade places; the description item takes the list's
    // prototype item's style at scale 1. After the layout is released.
    void ArrangeFoot();
    // Accept, recommended and back send the panel events 39, 42 and 40,
    // recommended's caption starting with the gamepad's Y;
    // the row's minus and plus buttons send it 47 and 48. None of them
    // takes the focus.
    void WireFoot(CQVGuiPanel& panel);
    static void WireSteps(CQVGuiPanel& panel, CQVGuiCharGenPointsRow& row);

    void ShowRemaining(std::int32_t points);
    void ShowCost(std::int32_t cost);
    // The text becomes the description list's only item, as tall as its
    // lines (one line when empty), selected without a sound.
    void ShowDescription(const CExoText& text);
    // The description list's answer to the screens' scrolling events.
    void ScrollDescription(std::int32_t event);

    // The keys both screens answer, each with GUI sound 0 or 1 first:
    // accept (39, 45), back (40, 46), recommended (42), lower (47, 63),
    // raise (48, 64), the description's up and down (57, 58) and, where the
    // screen pages its description, 41.
    template <typename Screen>
    void HandleKeys(Screen& screen, std::int32_t event, bool pagesWithEvent41);

    // The points button that lost its highlight: its row stops pulsing.
    template <typename Rows>
    static void StopPulsing(Rows& rows, const CQVGuiControl* points)
    {
        for (CQVGuiCharGenPointsRow& row : rows) {
            if (points == &row.points)
                row.SetPulsing(false);
        }
    }

    // The director's shared message box as a notice, OK only: a talk-table
    // string, or a text shown as it is.
    static void ShowNotice(CQVGuiDirector* director, std::uint32_t stringRef);
    static void ShowNoticeText(CQVGuiDirector* director, const CExoText& text);

    CQVGuiLabel& GetTitle() { return m_title; }
    CQVGuiLabel& GetRemaining() { return m_remaining; }
    CQVGuiLabel& GetRemainingCaption() { return m_remainingCaption; }
    CQVGuiLabel& GetCost() { return m_cost; }
    CQVGuiListBox& GetDescriptionList() { return m_description; }
    CQVGuiLabel& GetDescriptionItem() { return m_descriptionItem; }
    CQVGuiButton& GetAccept() { return m_accept; }
    CQVGuiButton& GetRecommended() { return m_recommended; }
    CQVGuiButton& GetBack() { return m_back; }

private:
    void PlaySound(std::int32_t index);

    CQVGuiDirector* m_director = nullptr;
    CQVGuiLabel m_title;
    CQVGuiLabel m_subtitle;
    CQVGuiLabel m_remainingBox;
    CQVGuiLabel m_remaining;
    CQVGuiLabel m_remainingCaption;
    CQVGuiLabel m_descriptionCaption;
    CQVGuiLabel m_costCaption;
    CQVGuiLabel m_cost;
    CQVGuiListBox m_description;
    CQVGuiButton m_accept;
    CQVGuiButton m_recommended;
    CQVGuiButton m_back;
    // Not bound to the layout.
    CQVGuiLabel m_descriptionItem;
};

// A number as a control shows it.
CExoText CharGenNumberText(std::int32_t number);

template <typename Screen>
void CQVGuiCharGenPointsPage::HandleKeys(Screen& screen, std::int32_t event, bool pagesWithEvent41)
{
    switch (event) {
    case GuiEvent::kAccept:
    case GuiEvent::kSecondAccept:
        PlaySound(kButtonSound);
        screen.Accept();
        break;
    case GuiEvent::kCancel:
    case kSecondBack:
        PlaySound(kButtonSound);
        screen.Back();
        break;
    case GuiEvent::kEvent41:
        if (pagesWithEvent41) {
            PlaySound(kButtonSound);
            ScrollDescription(event);
        }
        break;
    case GuiEvent::kEvent42:
        PlaySound(kButtonSound);
        screen.ApplyRecommended();
        break;
    case GuiEvent::kLeft:
    case GuiEvent::kStickLeft:
        PlaySound(kStepSound);
        screen.Lower();
        break;
    case GuiEvent::kRight:
    case GuiEvent::kStickRight:
        PlaySound(kStepSound);
        screen.Raise();
        break;
    case kDescriptionUp:
    case kDescriptionDown:
        ScrollDescription(event);
        break;
    default:
        break;
    }
}
