// The heads-up display's construction: its layout by the screen's height,
// the controls bound by tag (those the layout lacks are left out), the
// touch controls it adds itself and the fitting of the 1024 x 768 frame to
// the screen.
#include "gui/ingame/CQVGuiMainInterface.h"

#include <algorithm>

#include "gui/CQVGuiDirector.h"
#include "gui/GuiLayout.h"
#include "gui/ingame/CQVGamepadMenuIos.h"
#include "gui/ingame/CQVGuiActionMenuIos.h"
#include "gui/ingame/CQVGuiHelpPanel.h"
#include "platform/DisplayMetrics.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/GUIDraw.h"
#include "resources/CExoResourceManager.h"

namespace {

// The frame in which FitTouchControls writes its rectangles; FitToScreen turns those into places
// for the real screen. Both sizes also stand in until the platform or the director gives real
// ones.
constexpr std::int32_t kReferenceWidth = 1024;
constexpr std::int32_t kReferenceHeight = 768;
constexpr const char* kPhoneLayoutPrefix = "x";
constexpr Vector kShadedPanel{kShadeColour, kShadeColour, kShadeColour};

// In page order.
constexpr const char* kMenuTags[CQVGuiMainInterface::kMenuButtons] = {"BTN_EQU", "BTN_INV", "BTN_CHAR", "BTN_ABI",
                                                                      "BTN_MSG", "BTN_JOU", "BTN_MAP", "BTN_OPT"};
// Indexed by page, as are kMenuTags and kMenuKeys: BindHandlers reads all three with one index, so
// a page moved in one array has to move in the others. Entry 6, BTN_MAP, pairs help text 48221
// with key action 215, the same pair the minimap button gets.
constexpr std::uint32_t kMenuHelp[CQVGuiMainInterface::kMenuButtons] = {48219, 48220, 48225, 48224,
                                                                        48223, 48218, 48221, 48222};
constexpr std::int32_t kMenuKeys[CQVGuiMainInterface::kMenuButtons] = {209, 210, 211, 212, 213, 214, 215, 216};
// The notices' tags by type; type 6 has none.
constexpr const char* kNotificationTags[CQVGuiMainInterface::kNotificationTypes] = {
    "LBL_JOURNAL", "LBL_CASH", "LBL_PLOTXP", "LBL_STEALTHXP", "LBL_DARKSHIFT", "LBL_LIGHTSHIFT", nullptr,
    "LBL_ITEMRCVD", "LBL_ITEMLOST"};
// The alternate combat message's text.
constexpr std::uint32_t kAlternateMessageStrRef = 48458;
// The message line is this much narrower than its layout's rectangle.
constexpr std::int32_t kMessageNarrowing = 90;

// Without a resource manager the answer is no, which in LoadHudLayout leaves m_layoutName as it
// was.
bool LayoutExists(const CExoText& name)
{
    const CExoResourceManager* const manager = GetExoResourceManager();
    return manager != nullptr && manager->HasResource(CResName(name), kGuiLayoutResourceType);
}

// Shifts the place and keeps the size. The shift is relative, so calling it twice moves the
// control twice.
void MoveBy(CQVGuiControl& control, std::int32_t dx, std::int32_t dy)
{
    CQVGuiExtent extent = control.GetExtent();
    extent.left += dx;
    extent.top += dy;
    control.SetExtent(extent);
}

// Both borders are set, so the picture changes under the highlight without further code; the
// stretched style fits a picture of any size to the button's rectangle.
void SetFills(CQVGuiButton& button, const char* normal, const char* highlight)
{
    button.GetBorder().GetStyle().SetFill(CResName(normal), false);
    button.GetHilightBorder().GetStyle().SetFill(CResName(highlight), false);
    button.GetBorder().GetStyle().SetFillStyle(CQVGuiBorderInfo::kFillStretched);
    button.GetHilightBorder().GetStyle().SetFillStyle(CQVGuiBorderInfo::kFillStretched);
}

} // namespace

// The heights are tested from the tallest down, so each answer holds up to the limit above it:
// 1080 fails 1200, passes 1024 and gives "mipc212x10". Anything under 768, zero included, falls
// through to the last name.
const char* CQVGuiMainInterface::ChooseLayoutName(std::int32_t screenHeight, bool phoneWiderThan1024)
{
    if (screenHeight >= 1200)
        return "mipc216x12";
    if (screenHeight >= 1024)
        return "mipc212x10";
    if (screenHeight >= 960)
        return "mipc212x9";
    // The only band in which the phone flag counts, heights 768 to 959.
    if (screenHeight >= 768)
        return phoneWiderThan1024 ? "ymipc210x7" : "mipc210x7";
    return "mipc28x6";
}

// Settles once which size the fitting code works with. Width and height are chosen separately: a
// positive display size wins, otherwise the platform's answer is used. The constructor passes 0, 0
// when it has no director and so gets the platform's size.
CQVGuiMainInterface::ScreenFit CQVGuiMainInterface::ScreenFit::OfDevice(std::int32_t displayWidth,
                                                                     std::int32_t displayHeight)
{
    ScreenFit fit;
    int width = kReferenceWidth;
    int height = kReferenceHeight;
    // Fills width and height through the pointers and tells by the result 1 that this is a phone,
    // so it has to run before the two fallbacks below read them.
    fit.phone = Zel::GetGameScreenSize(&width, &height) == 1;
    // The drawing area is the display's once the GUI has one (a window
    // smaller than the screen).
    fit.width = displayWidth > 0 ? displayWidth : width;
    fit.height = displayHeight > 0 ? displayHeight : height;
    fit.notched = Zel::IsNotchedIPhone();
    // Copied from the height just chosen, not from the argument, so it is set even when the
    // argument was 0.
    fit.displayHeight = fit.height;
    return fit;
}

// Takes a rectangle written for 1024 x 768 and returns it moved; its width and height never
// change. The horizontal rule runs first, then the vertical one, and a screen of exactly 1024 x
// 768 gives the rectangle back unmoved.
CQVGuiExtent CQVGuiMainInterface::FitToScreen(CQVGuiExtent rect, const ScreenFit& fit, EdgeRule edge,
                                              VerticalRule vertical)
{
    const std::int32_t w = fit.width;
    if (edge == EdgeRule::Right) {
        // On a narrow screen both edges close in by half the missing width. At 800 the shift is
        // 112: a right-hand control goes from 927 to 815, a left-hand one from 12 to 124.
        if (w < kReferenceWidth) {
            rect.left -= (kReferenceWidth - w) / 2;
        } else if (w > kReferenceWidth) {
            // The whole surplus is added, which keeps the gap to the right edge. At 1280 a left of
            // 927 becomes 1183, and 97 pixels remain to the edge just as they do at 1024.
            rect.left += w - kReferenceWidth;
            // The test against 300 reads the top as it was passed in, before the vertical rule
            // changes it, so only controls in the upper part are pushed down. The notch then costs
            // another 50 pixels from the right.
            if (fit.IsLargePhone()) {
                if (rect.top < 300)
                    rect.top += 30;
                if (fit.notched)
                    rect.left -= 50;
            }
        }
    } else if (edge == EdgeRule::Left) {
        if (w < kReferenceWidth) {
            // Above 1024 a left-hand control needs no shift for the width, since it is measured
            // from the left; only large phones move it, by the notch and upward by 50.
            rect.left += (kReferenceWidth - w) / 2;
        } else if (w > kReferenceWidth && fit.IsLargePhone()) {
            if (fit.notched)
                rect.left += 100;
            rect.top -= 50;
        }
    }
    // Half the height difference, with opposite signs for the two rules. At a height of 640 it is
    // 64, so Top moves down and Bottom moves up by 64; above 768 the difference is negative and
    // both move outward. The division drops the half pixel of an odd difference.
    if (vertical == VerticalRule::Top)
        rect.top += (kReferenceHeight - fit.height) / 2;
    else if (vertical == VerticalRule::Bottom)
        rect.top -= (kReferenceHeight - fit.height) / 2;
    return rect;
}

// Compares addresses, not tags. Whatever is put into m_bound therefore has to outlive its entry,
// which is why the constructor takes its local label out again.
bool CQVGuiMainInterface::IsBound(const CQVGuiControl& control) const
{
    return std::find(m_bound.begin(), m_bound.end(), &control) != m_bound.end();
}

// The result says whether the layout has the tag, and success is also recorded in m_bound, so
// later steps can ask IsBound instead of keeping the answer. A control without a tag still gets
// its owner and is hidden, so the members can be used without a test for null.
bool CQVGuiMainInterface::BindTag(CQVGuiControl& control, const CExoText& tag, bool store)
{
    if (!HasControlTag(tag)) {
        // Left out: never drawn, hit or shown.
        control.SetOwner(this);
        control.SetVisible(false);
        return false;
    }
    BindControl(&control, tag, store);
    m_bound.push_back(&control);
    return true;
}

// Reads m_fit, so the constructor has to fill that first. Without a director the height counts as
// 768, which selects the 768 band of ChooseLayoutName. m_layoutName is set only to a name that
// exists as a resource, with the "x" name preferred on phones.
void CQVGuiMainInterface::LoadHudLayout()
{
    const std::int32_t height = m_director != nullptr ? m_director->GetScreenHeight() : kReferenceHeight;
    const bool phoneWide = m_fit.phone && m_fit.width > kReferenceWidth;
    const CExoText name(ChooseLayoutName(height, phoneWide));
    const CExoText phoneName = CExoText(kPhoneLayoutPrefix) + name;
    if (m_fit.phone && LayoutExists(phoneName))
        m_layoutName = phoneName.GetChars();
    else if (LayoutExists(name))
        m_layoutName = name.GetChars();
    LoadLayout(name);
    AddFlags(CQVGuiPanelFlags::kPositioned);
}

// The type indexes both the records and the tags unchecked, so it has to lie from 0 to
// kNotificationTypes - 1. The record gets its type even when no label is bound; FitTouchControls
// later goes by the bound flag alone.
void CQVGuiMainInterface::BindNotificationLabel(std::int32_t type)
{
    CQVGuiNotificationLabel& record = m_notifications[static_cast<std::size_t>(type)];
    record.Type = static_cast<std::uint8_t>(type);
    record.label.SetVisible(false);
    const char* const tag = kNotificationTags[type];
    // The null test comes first so that no text is built from type 6's missing tag.
    record.bound = tag != nullptr && BindTag(record.label, CExoText(tag), true);
    if (!record.bound)
        return;
    // Hidden again after the binding, so that a notice starts out hidden whatever the binding did
    // to it.
    record.label.SetVisible(false);
    record.label.GetBorder().GetStyle().SetPulsing(true, false, true);
}

// The order matters: the fit is measured first because the choice of layout uses it, the layout is
// loaded before any tag is bound, and the rectangles are read and narrowed before anything copies
// them. Handlers, touch fitting and popups come last, since the fitting asks IsBound and shifts
// what the layout has placed.
CQVGuiMainInterface::CQVGuiMainInterface(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    m_targetInfo.SetOwner(this);
    m_fit = director != nullptr ? ScreenFit::OfDevice(director->GetScreenWidth(), director->GetScreenHeight())
                                : ScreenFit::OfDevice(0, 0);
    LoadHudLayout();

    const std::int32_t notchShift = m_fit.notched ? 100 : 0;
    // Slots count from 1. A slot binds its own controls without going through BindTag, so they are
    // copied into m_bound here for IsBound to find them.
    for (std::int32_t index = 1; index <= static_cast<std::int32_t>(kPartySlots); ++index) {
        CQVGuiPartySlot& slot = GetPartySlot(index);
        slot.Bind(*this, index, notchShift, m_fit.OffsetA());
        for (const CQVGuiControl* const control : slot.BoundControls())
            m_bound.push_back(control);
    }
    // These tags count from 0 (LBL_QUEUE0), while the mouldings and combat backgrounds below count
    // from 1 (LBL_MOULDING1 is element 0).
    for (std::size_t index = 0; index < m_queueLabels.size(); ++index) {
        CExoText tag;
        tag.Format("LBL_QUEUE%d", static_cast<int>(index));
        BindTag(m_queueLabels[index], tag, true);
    }
    for (std::int32_t type = 0; type < kNotificationTypes; ++type)
        BindNotificationLabel(type);
    for (std::size_t index = 0; index < m_mouldings.size(); ++index) {
        CExoText tag;
        tag.Format("LBL_MOULDING%d", static_cast<int>(index + 1));
        BindTag(m_mouldings[index], tag, true);
    }
    for (std::size_t index = 0; index < m_combatBackgrounds.size(); ++index) {
        CExoText tag;
        tag.Format("LBL_COMBATBG%d", static_cast<int>(index + 1));
        BindTag(m_combatBackgrounds[index], tag, true);
    }
    BindTag(m_clearOne, CExoText("BTN_CLEARONE"), true);
    BindTag(m_clearOne2, CExoText("BTN_CLEARONE2"), true);
    BindTag(m_clearAll, CExoText("BTN_CLEARALL"), true);
    BindTag(m_actionDesc, CExoText("LBL_ACTIONDESC"), true);
    BindTag(m_actionDescBackground, CExoText("LBL_ACTIONDESCBG"), true);
    BindTag(m_mapBorder, CExoText("LBL_MAPBORDER"), true);
    BindTag(m_arrow, CExoText("LBL_ARROW"), false);
    BindTag(m_map, CExoText("LBL_MAP"), false);
    // A throwaway label that only lends its rectangle to m_mapViewRect. If the layout lacks the
    // tag, the rectangle keeps its earlier value.
    CQVGuiLabel mapView;
    if (BindTag(mapView, CExoText("LBL_MAPVIEW"), false))
        m_mapViewRect = mapView.GetExtent();
    // The label dies with the constructor, so its address may not stay in m_bound. When it was
    // never bound this removes nothing.
    std::erase(m_bound, &mapView);
    m_mapWidth = m_map.GetExtent().width;
    m_mapHeight = m_map.GetExtent().height;
    BindTag(m_minimapButton, CExoText("BTN_MINIMAP"), true);
    // Narrowed here, before the alternate message copies the rectangle below. A width of 400
    // becomes 310; one under 90 stops at 0 instead of turning negative.
    if (BindTag(m_combatMessage, CExoText("LBL_CMBTMODEMSG"), true)) {
        CQVGuiExtent narrower = m_combatMessage.GetExtent();
        narrower.width = std::max(0, narrower.width - kMessageNarrowing);
        m_combatMessage.SetExtent(narrower);
    }
    BindTag(m_combatMessageBackground, CExoText("LBL_CMBTMSGBG"), true);
    for (std::int32_t page = 0; page < kMenuButtons; ++page)
        BindTag(GetMenuButton(page), CExoText(kMenuTags[page]), true);
    BindTag(m_menuBackground, CExoText("LBL_MENUBG"), true);
    // Read for its rectangle only: it never takes the pointer.
    BindTag(m_arrowMargin, CExoText("LBL_ARROW_MARGIN"), true);
    m_arrowMargin.SetVisible(false);
    BindTag(m_pauseToggle, CExoText("TB_PAUSE"), true);
    BindTag(m_soloToggle, CExoText("TB_SOLO"), true);
    BindTag(m_stealthToggle, CExoText("TB_STEALTH"), true);
    BindActionControls();
    // Each tag lookup stands above this line; a new binding belongs there too, while the layout is
    // still held.
    ReleaseLayout();
    if (IsBound(m_arrowMargin))
        SetTargetBounds(m_arrowMargin.GetExtent());

    if (IsBound(m_mapBorder))
        m_mapBorder.GetBorder().GetStyle().SetFill(CResName("ios_lbl_minimap"), false);
    m_combatMessage.SetVisible(false);
    m_combatMessageBackground.SetVisible(false);
    // The description's lower edge less 40: a top of 600 and a height of 60 give 620.
    if (IsBound(m_actionDesc))
        m_actionDescBottom = m_actionDesc.GetExtent().top + m_actionDesc.GetExtent().height - 40;

    // The alternate message takes the message line's look and place.
    if (IsBound(m_combatMessage)) {
        // Added by AddControl and not through BindTag, so IsBound answers no for it;
        // FitTouchControls has to name it separately.
        m_alternateMessage.CopyStyleFrom(m_combatMessage.GetExtent(), m_combatMessage, 1.0f);
        m_alternateMessage.GetText().GetStyle().SetStrRef(static_cast<std::int32_t>(kAlternateMessageStrRef));
        AddControl(&m_alternateMessage);
    }
    m_alternateMessage.SetVisible(false);

    // Only the size is widened to the screen; the panel's corner stays. On screens under 1024 the
    // layout's own size remains.
    if (m_director != nullptr && m_director->GetScreenWidth() >= kReferenceWidth) {
        CQVGuiExtent extent = GetExtent();
        extent.width = m_director->GetScreenWidth();
        extent.height = m_director->GetScreenHeight();
        SetExtent(extent);
    }
    // Set to shown first, so that the call below is a change of state and not a repeat of the
    // present one.
    m_combatBarShown = true;
    SetCombatBarShown(false);
    BindHandlers();
    FitTouchControls();
    MakePopups();
}

// The unique pointers own the two panels; m_gamepadMenu and m_helpPanel are plain pointers to the
// same objects and are valid only as long as those owners hold them. The menu panel is at least
// 1024 wide but always 768 high.
void CQVGuiMainInterface::MakePopups()
{
    int width = kReferenceWidth;
    int height = kReferenceHeight;
    Zel::GetGameScreenSize(&width, &height);
    m_gamepadMenuPanel = std::make_unique<CQVGamepadMenuIos>(m_director, *this);
    m_gamepadMenuPanel->SetExtent({0, 0, std::max(width, kReferenceWidth), kReferenceHeight});
    m_gamepadMenuPanel->AddFlags(CQVGuiPanelFlags::kPositioned);
    // The game shows through shaded.
    m_gamepadMenuPanel->SetColour(kShadedPanel);
    m_gamepadMenuPanel->Layout(true);
    m_gamepadMenu = m_gamepadMenuPanel.get();
    m_helpPanelPanel = std::make_unique<CQVGuiHelpPanel>(m_director, *this);
    m_helpPanel = m_helpPanelPanel.get();
    // Transparent to the pointer, so that a tap on a marked object is not caught by its own mark.
    // They stay hidden until PlaceTargetReticle and PlaceHoverReticle show them.
    for (CQVGuiLabel* const reticle : {&m_targetReticle, &m_hoverReticle}) {
        reticle->SetPointerTransparent(true);
        reticle->SetVisible(false);
        AddControl(reticle);
    }
}

// Runs over the members whether the layout had them or not; those left out are hidden by BindTag.
// All menu pages and the minimap button share one handler, which therefore has to tell them apart
// by the control.
void CQVGuiMainInterface::BindHandlers()
{
    for (std::int32_t page = 0; page < kMenuButtons; ++page) {
        CQVGuiButton& button = GetMenuButton(page);
        button.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiMainInterface::OnMenuButton);
        button.SetFocusable(false);
        button.SetHelpStrRef(kMenuHelp[page]);
        button.SetKeyAction(kMenuKeys[page]);
    }
    m_minimapButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiMainInterface::OnMenuButton);
    m_minimapButton.SetHelpStrRef(48221);
    m_minimapButton.SetKeyAction(215);
    for (CQVGuiButton* const clear : {&m_clearOne, &m_clearOne2}) {
        clear->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiMainInterface::OnClearOne);
        clear->SetHelpStrRef(48456);
        clear->SetKeyAction(245);
    }
    m_clearAll.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiMainInterface::OnClearAll);
    m_clearAll.SetHelpStrRef(48518);
    m_clearAll.SetKeyAction(240);
    // Each entry reads toggle, then help text, then key action: the pause toggle has text 48019
    // and key action 241.
    const std::pair<CQVGuiButtonToggle*, std::pair<std::uint32_t, std::int32_t>> toggles[] = {
        {&m_pauseToggle, {48019, 241}}, {&m_soloToggle, {48035, 207}}, {&m_stealthToggle, {247, 264}}};
    for (const auto& [toggle, help] : toggles) {
        toggle->SetEventHandler(GuiEvent::kAccept, this, &CQVGuiMainInterface::OnToggle);
        toggle->SetHelpStrRef(help.first);
        toggle->SetKeyAction(help.second);
    }
    for (CQVGuiControl* const control : std::initializer_list<CQVGuiControl*>{
             &m_minimapButton, &m_clearOne, &m_clearOne2, &m_clearAll, &m_pauseToggle, &m_soloToggle, &m_stealthToggle})
        control->SetFocusable(false);
}

// Meant to run once: it adds three controls and shifts others relative to where they are, so a
// second run would add and shift again. Rectangles given to place are absolute, in the 1024 x 768
// frame, while MoveBy starts from the layout's place.
void CQVGuiMainInterface::FitTouchControls()
{
    const ScreenFit& fit = m_fit;
    const std::int32_t a = fit.OffsetA();
    const std::int32_t b = fit.OffsetB();
    const std::int32_t c = fit.OffsetC();
    const auto place = [&fit](CQVGuiControl& control, CQVGuiExtent rect, EdgeRule edge, VerticalRule vertical) {
        control.SetExtent(FitToScreen(rect, fit, edge, vertical));
    };
    if (IsBound(GetMenuButton(0))) {
        place(GetMenuButton(0), {927, b, 96, 96}, EdgeRule::Right, VerticalRule::Top);
        SetFills(GetMenuButton(0), "ios_lbl_miequ", "ios_lbl_miequ2");
    }
    // The options page opens by its key: its button takes no room. The
    // inventory's keeps the layout's place, so that a tap reaches the pack.
    if (IsBound(GetMenuButton(1)))
        SetFills(GetMenuButton(1), "ios_lbl_miinv", "ios_lbl_miinv2");
    if (IsBound(GetMenuButton(7))) {
        place(GetMenuButton(7), {0, 10, 0, 0}, EdgeRule::None, VerticalRule::None);
        SetFills(GetMenuButton(7), "ios_lbl_miopt", "ios_lbl_miopt2");
    }
    if (IsBound(m_mouldings[0])) {
        place(m_mouldings[0], {6, a + 512, 104, 148}, EdgeRule::Left, VerticalRule::Bottom);
        m_mouldings[0].GetBorder().GetStyle().SetFill(CResName("ios_lower_left"), false);
    }
    const Vector white{1.0f, 1.0f, 1.0f};
    // The toggles lie inside the first moulding's rectangle, x 6 to 110 and y a + 512 to a + 660;
    // stealth, for instance, spans 60 to 106. All four use the same offset and rules, so change
    // them together or they drift off the picture.
    const std::pair<CQVGuiButtonToggle*, CQVGuiExtent> toggles[] = {{&m_pauseToggle, {12, a + 517, 92, 92}},
                                                                    {&m_soloToggle, {10, a + 601, 46, 52}},
                                                                    {&m_stealthToggle, {60, a + 601, 46, 52}}};
    for (const auto& [toggle, rect] : toggles) {
        if (!IsBound(*toggle))
            continue;
        place(*toggle, rect, EdgeRule::Left, VerticalRule::Bottom);
        toggle->GetBorder().GetStyle().SetColour(white);
        toggle->GetHilightBorder().GetStyle().SetColour(white);
    }

    // The frame, help and quick-save buttons of the top right corner.
    const bool phone = fit.phone;
    place(m_upperRightFrame, phone ? CQVGuiExtent{786, b, 238, 98} : CQVGuiExtent{800, 0, 225, 99}, EdgeRule::Right,
          VerticalRule::Top);
    SetFills(m_upperRightFrame, phone ? "ipho_upper_right" : "ios_upper_right",
             phone ? "ipho_upper_right" : "ios_upper_right");
    // A button used purely as a picture: disabled and transparent to the pointer, it leaves taps
    // to the buttons lying over it.
    m_upperRightFrame.SetEnabled(false);
    m_upperRightFrame.SetPointerTransparent(true);
    place(m_helpButton, phone ? CQVGuiExtent{861, b + 7, 90, 70} : CQVGuiExtent{872, 5, 76, 46}, EdgeRule::Right,
          VerticalRule::Top);
    SetFills(m_helpButton, phone ? "ipho_help" : "ios_help", phone ? "ipho_help2" : "ios_help2");
    m_helpButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiMainInterface::OnHelpButton);
    place(m_quickSaveButton, phone ? CQVGuiExtent{792, b + 7, 90, 70} : CQVGuiExtent{807, 5, 69, 46},
          EdgeRule::Right, VerticalRule::Top);
    SetFills(m_quickSaveButton, phone ? "ipho_quicksave" : "ios_quicksave", phone ? "ipho_quicksave2" : "ios_quicksave2");
    m_quickSaveButton.SetEventHandler(GuiEvent::kAccept, this, &CQVGuiMainInterface::OnQuickSaveButton);
    // These come from code, not from the layout, so they need no IsBound test but have to be added
    // by hand, and before the frame is sent to the back.
    for (CQVGuiButton* const button : {&m_upperRightFrame, &m_helpButton, &m_quickSaveButton}) {
        button->SetFocusable(false);
        AddControl(button);
    }
    // The frame decorates the corner behind its buttons and the equipment
    // button.
    SendControlToBack(&m_upperRightFrame);

    // The notices and the portraits keep clear of the notch and follow the
    // phone's height.
    const std::int32_t notchShift = fit.notched ? 100 : 0;
    for (CQVGuiNotificationLabel& record : m_notifications) {
        if (record.bound)
            MoveBy(record.label, notchShift, c);
    }
    // From here on only large phones are adjusted; elsewhere the map and the combat bar keep the
    // layout's places.
    if (!fit.IsLargePhone())
        return;
    for (CQVGuiControl* const control : std::initializer_list<CQVGuiControl*>{&m_minimapButton, &m_mapBorder}) {
        if (IsBound(*control))
            MoveBy(*control, notchShift, c);
    }
    // A bare rectangle with no control behind it, so it is shifted by hand, by the same amounts as
    // the map's border and button, to stay in line with them.
    m_mapViewRect.left += notchShift;
    m_mapViewRect.top += c;
    // Keeps the combat bar centred: a width of 1334 leaves 310 spare pixels, and the bar moves
    // right by 155.
    const std::int32_t barShift = (fit.width - kReferenceWidth) / 2;
    std::vector<CQVGuiControl*> bar = {&m_clearOne,      &m_clearOne2, &m_clearAll, &m_combatMessage,
                                       &m_combatMessageBackground, &m_alternateMessage};
    for (CQVGuiLabel& label : m_combatBackgrounds)
        bar.push_back(&label);
    for (CQVGuiLabel& label : m_queueLabels)
        bar.push_back(&label);
    for (CQVGuiControl* const control : bar) {
        if (IsBound(*control) || control == &m_alternateMessage)
            MoveBy(*control, barShift, 0);
    }
}
