// The help panel and the display's operations that open it, show its pages
// and turn them.
#include "gui/ingame/CQVGuiHelpPanel.h"

#include <cstdio>

#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "gui/CQVGuiDirector.h"
#include "platform/DeviceServices.h"
#include "platform/DisplayMetrics.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/GUIDraw.h"

namespace {

constexpr std::int32_t kReferenceWidth = 1024;
constexpr std::int32_t kReferenceHeight = 768;
constexpr std::int32_t kGuiInputMode = 2;
constexpr std::int32_t kPauseReason = 0;
constexpr std::int32_t kOpenSound = 1;
// The page counts are exclusive ends for NextHelpPage. The longer one equals kFirstTutorialPage,
// so turning on from page 3 closes the tour instead of running into the tutorial pages.
constexpr std::int32_t kTourPages = 3;
constexpr std::int32_t kTourPagesWithController = 4;
constexpr std::int32_t kFirstTutorialPage = 4;
constexpr std::int32_t kLastPage = 7;

const char* PageBaseName(std::int32_t page)
{
    switch (page) {
    case 0:
        return "ios_help_1";
    case 1:
        return "ios_help_2";
    case 2:
        return "ios_help_3";
    case 3:
        return Zel::GetGameControllerType() == Zel::kGameControllerExtended ? "ios_help_4x" : "ios_help_4";
    case 4:
        return "ios_tut_1";
    case 5:
        return "ios_tut_2";
    case 6:
        return "ios_tut_3";
    case 7:
        return "ios_tut_4";
    default:
        return "";
    }
}

// A language without a case here gets no suffix, so the plain picture names serve it.
const char* LanguageSuffix()
{
    switch (Zel::GetPreferredLanguage()) {
    case Zel::kPreferredLanguageFrench:
        return "fr";
    case Zel::kPreferredLanguageItalian:
        return "it";
    case Zel::kPreferredLanguageGerman:
        return "de";
    case Zel::kPreferredLanguageSpanish:
        return "es";
    default:
        return "";
    }
}

// The second page's size letter on a phone of the width.
const char* SizeLetter(std::int32_t width)
{
    // A width of 1280 gives "z", 1136 gives "w", 1024 gives no letter and 960 gives "n".
    if (width > 1200)
        return "z";
    if (width > kReferenceWidth)
        return "w";
    if (width == kReferenceWidth)
        return "";
    return "n";
}

void SetBothFills(CQVGuiButton& button, const CResName& fill)
{
    // Both borders take the same picture, so the button looks the same whether or not it is
    // highlighted. An empty name clears the two of them.
    for (CQVGuiBorder* const border : {&button.GetBorder(), &button.GetHilightBorder()}) {
        border->GetStyle().SetFill(fill, false);
        border->GetStyle().SetFillStyle(CQVGuiBorderInfo::kFillStretched);
    }
}

void SizeOf(const std::unique_ptr<CVorGUIImage>& image, std::int32_t& width, std::int32_t& height)
{
    width = image != nullptr ? image->GetWidth() : 0;
    height = image != nullptr ? image->GetHeight() : 0;
}

// Gives the lower left corner as a point, with no width or height: {10, 20, 30, 40} becomes {10,
// 60, 0, 0}.
CQVGuiExtent Bottom(const CQVGuiExtent& rect)
{
    return {rect.left, rect.top + rect.height, 0, 0};
}

} // namespace

using HelpPanel = CQVGuiMainInterface::CQVGuiHelpPanel;

HelpPanel::CQVGuiHelpPanel(CQVGuiDirector* director, CQVGuiMainInterface& hud) : CQVGuiPanel(director), m_hud(hud)
{
    int width = kReferenceWidth;
    int height = kReferenceHeight;
    Zel::GetGameScreenSize(&width, &height);
    if (width == kReferenceWidth && height == kReferenceHeight) {
        SetExtent({0, 0, kReferenceWidth, kReferenceHeight});
    } else if (width < kReferenceWidth) {
        // Narrower screens are centred in the reference size: 960 x 640 gives {32, 64, 960, 641}.
        SetExtent({(kReferenceWidth - width) / 2, (kReferenceHeight - height) / 2, width, height + 1});
    } else if (height == kReferenceHeight) {
        SetExtent({0, 0, width, kReferenceHeight});
    } else {
        // The panel keeps to the left edge and is centred by height alone: 1136 x 640 gives a top
        // of 64, and a height of 1024 gives a top of -128. The border reaches one unit past the
        // panel on the left.
        SetExtent({0, (kReferenceHeight - height) / 2, width, height + 1});
        GetBorder().SetExtent({-1, 0, width + 1, height + 2});
    }
    // This button spans the whole panel, so a tap beside the picture turns the page as well.
    m_fullScreen.SetExtent({0, 0, GetExtent().width, GetExtent().height});
    for (CQVGuiButton* const button : {&m_page, &m_hint, &m_fullScreen}) {
        SetBothFills(*button, CResName());
        button->SetFocusable(false);
    }
    m_page.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiHelpPanel::OnPageAccept);
    m_fullScreen.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiHelpPanel::OnPageAccept);
    AddControl(&m_page);
    AddControl(&m_hint);
    AddControl(&m_fullScreen);
    AddFlags(CQVGuiPanelFlags::kPositioned);
    // The game shows through shaded.
    SetColour(Vector{kShadeColour, kShadeColour, kShadeColour});
}

HelpPanel::~CQVGuiHelpPanel()
{
    // The director must let go of the panel before it is destroyed, or it would be left with a
    // dangling pointer.
    if (m_director != nullptr && m_director->HasPanel(this) != 0)
        m_director->RemovePanel(this);
}

void HelpPanel::HandleInputEvent(std::int32_t event, bool pressed)
{
    if (pressed && event == GuiEvent::kAccept)
        m_hud.NextHelpPage();
}

void HelpPanel::Update(float timeStep)
{
    CQVGuiPanel::Update(timeStep);
    m_hud.PlaceHelpPage(HelpPage);
}

void HelpPanel::MeasurePictures(const std::string& page, const std::string& hint)
{
    // Assigning frees the pictures of the page before. An empty name leaves a null pointer, which
    // SizeOf reports as 0 x 0.
    m_pageMeasure = page.empty() ? nullptr : CVorGUIImage::New(page.c_str());
    m_hintMeasure = hint.empty() ? nullptr : CVorGUIImage::New(hint.c_str());
}

void HelpPanel::PageSize(std::int32_t& width, std::int32_t& height) const
{
    SizeOf(m_pageMeasure, width, height);
}

void HelpPanel::HintSize(std::int32_t& width, std::int32_t& height) const
{
    SizeOf(m_hintMeasure, width, height);
}

void HelpPanel::OnPageAccept(CQVGuiControl* control)
{
    (void)control;
    m_hud.NextHelpPage();
}

// ---- The display's side.

void CQVGuiMainInterface::OpenHelp(std::int32_t page)
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    const CQVClientOptions* const options = client != nullptr ? client->GetOptions() : nullptr;
    // The option governs just the tutorial pages, from 4 up; the tour opens whatever it says.
    // Without options no tutorial page opens.
    if (page >= kFirstTutorialPage &&
        (options == nullptr || !options->IsGameFlagOn(CQVClientOptions::kTutorialPopupsBit)))
        return;
    HelpPage = page;
    // Leaving here when the panel is already up keeps the saved pause state and input mode from
    // being overwritten with the ones that help itself set.
    if (m_helpPanelPanel == nullptr || m_director == nullptr || m_director->HasPanel(m_helpPanelPanel.get()) != 0)
        return;
    ShowHelpPage(page);
    // The earlier pause state is noted before pausing, so that NextHelpPage lifts the pause only
    // if it was made here and a game that was already paused stays so.
    HelpPausedBefore = client != nullptr && client->IsGamePaused() ? 1 : 0;
    if (client != nullptr && HelpPausedBefore == 0)
        client->SetGamePaused(1, kPauseReason, 0);
    HelpSavedInputMode = client != nullptr ? client->GetInputMode() : 0;
    if (client != nullptr)
        client->SetInputMode(kGuiInputMode, 1);
}

// Joins the base name, the size letter and the language suffix in that order. The letter goes to
// page 1 on a phone only: there, a width of 1136 in French gives "ios_help_2wfr", while page 0 in
// Italian gives "ios_help_1it". An unknown page gives an empty name.
std::string CQVGuiMainInterface::HelpImageName(std::int32_t page, bool phone, std::int32_t screenWidth)
{
    const char* const base = PageBaseName(page);
    if (*base == '\0')
        return {};
    std::string name = base;
    if (page == 1 && phone)
        name += SizeLetter(screenWidth);
    name += LanguageSuffix();
    return name;
}

void CQVGuiMainInterface::ShowHelpPage(std::int32_t page)
{
    if (m_helpPanelPanel == nullptr || m_director == nullptr)
        return;
    CQVGuiHelpPanel& panel = *m_helpPanelPanel;
    int screenWidth = kReferenceWidth;
    int screenHeight = kReferenceHeight;
    const bool phone = Zel::GetGameScreenSize(&screenWidth, &screenHeight) == 1;
    const std::string name = HelpImageName(page, phone, screenWidth);
    SetBothFills(panel.GetPageImage(), CResName(name.c_str()));
    const bool tutorial = page >= kFirstTutorialPage && page <= kLastPage;
    std::string hint;
    if (tutorial) {
        char hintName[32];
        std::snprintf(hintName, sizeof hintName, "ios_tut_h1%s", LanguageSuffix());
        hint = hintName;
        SetBothFills(panel.GetHintImage(), CResName(hintName));
    }
    // PlaceHelpPage places the hint only if it is visible and takes its sizes from the measured
    // pictures, so the visibility and MeasurePictures both have to come before it.
    panel.GetHintImage().SetVisible(tutorial);
    panel.MeasurePictures(name, hint);
    PlaceHelpPage(page);
    panel.SetOpenSound(kOpenSound);
    m_director->AddPanel(&panel, CQVGuiDirector::kAddModal, true);
}

void CQVGuiMainInterface::PlaceHelpPage(std::int32_t page)
{
    if (m_helpPanelPanel == nullptr)
        return;
    CQVGuiHelpPanel& panel = *m_helpPanelPanel;
    int screenWidth = kReferenceWidth;
    int screenHeight = kReferenceHeight;
    const bool phone = Zel::GetGameScreenSize(&screenWidth, &screenHeight) == 1;
    std::int32_t w = 0;
    std::int32_t h = 0;
    panel.PageSize(w, h);
    // On the widest phones the second page is drawn across the whole screen width while its height
    // stays that of the picture. The test on w leaves a size that is not yet known at 0.
    if (page == 1 && phone && screenWidth > 1200 && w > 0)
        w = screenWidth;
    // On a screen 640 high b is 128 and the lift 64, the same distance the constructor moves the
    // panel down. Subtracting it makes up for that offset when a picture is placed by the
    // display's own controls. Screens of 768 or higher have no lift.
    const std::int32_t b = kReferenceHeight - screenHeight;
    const std::int32_t lift = b > 0 ? b / 2 : 0;
    CQVGuiExtent rect{};
    if (w > 0 && h > 0) {
        // The first tutorial page is centred like the tour; the later ones point at a control of
        // the display.
        if (page <= kFirstTutorialPage) {
            rect = {(screenWidth - w) / 2, (screenHeight - h) / 2, w, h};
        } else if (page == 6) {
            const CQVGuiExtent portrait = GetPartySlot(1).portrait.GetExtent();
            // The picture stands 35 to the right of the portrait and ends 40 above it. A portrait
            // at {20, 600, 60, 60} and a picture 200 high give left 115 and top 360 without lift.
            rect = {portrait.left + portrait.width + 35, portrait.top - h - 40 - lift, w, h};
        } else {
            const CQVGuiExtent equipment = GetMenuButton(0).GetExtent();
            // The right edge of the picture meets the left edge of the menu button, and its top
            // lies 30 below the button's bottom.
            rect = {equipment.left - w, Bottom(equipment).top + 30 - lift, w, h};
        }
    }
    // Update comes through here repeatedly, so the extent is set only when it has changed.
    if (!(panel.GetPageImage().GetExtent() == rect))
        panel.GetPageImage().SetExtent(rect);
    if (!panel.GetHintImage().IsVisible())
        return;
    std::int32_t hw = 0;
    std::int32_t hh = 0;
    panel.HintSize(hw, hh);
    const CQVGuiExtent help = m_helpButton.GetExtent();
    // The hint's right edge falls on the middle of the help button and its top 10 above the
    // button's bottom. A button at {900, 10, 60, 60} and a hint 200 wide give left 730 and top 60
    // without lift.
    const CQVGuiExtent hint = hw > 0 && hh > 0
                                  ? CQVGuiExtent{help.left + help.width / 2 - hw, Bottom(help).top - 10 - lift, hw, hh}
                                  : CQVGuiExtent{};
    if (!(panel.GetHintImage().GetExtent() == hint))
        panel.GetHintImage().SetExtent(hint);
}

void CQVGuiMainInterface::NextHelpPage()
{
    if (m_helpPanelPanel == nullptr || m_director == nullptr)
        return;
    // The panel is taken down even when another page follows, because ShowHelpPage adds it again.
    m_director->RemovePanel(m_helpPanelPanel.get());
    m_helpPanelPanel->SetBackground(CResName());
    const std::int32_t pages = Zel::GetGameControllerType() != Zel::kGameControllerNone ? kTourPagesWithController
                                                                                       : kTourPages;
    ++HelpPage;
    // A tutorial page is 4 or higher and so is past either count after the increment, which is why
    // it closes after a single page. Without a controller the tour closes when 2 becomes 3.
    if (HelpPage < pages) {
        ShowHelpPage(HelpPage);
        return;
    }
    HelpPage = 0;
    CClientExoApp* const client = m_director->GetClient();
    if (client == nullptr)
        return;
    client->SetInputMode(HelpSavedInputMode, 1);
    if (HelpPausedBefore == 0)
        client->SetGamePaused(0, kPauseReason, 0);
}
