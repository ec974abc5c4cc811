/*
 * Builds and draws the screen shown during loading, and gives its driver setters for the hint,
 * picture, caption and progress. The constructor binds the controls from the layout and fits the
 * panel and the full-screen picture to the display. Draw paints that picture on black and then the
 * panel over it. SetHint stores the expanded text in the label, where RecordHint later reads it.
 */
#include "gui/ingame/CQVGuiLoadScreen.h"

#include <cmath>

#include "client/CClientExoApp.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/DisplayMetrics.h"
#include "render/gui/GUIDraw.h"
#include "resources/CExoResourceManager.h"
#include "resources/CTlkTable.h"

namespace {

constexpr const char* kLayoutName = "loadscreen";
constexpr const char* kPictureKind = "load";
constexpr std::uint16_t kTgaType = 3;
constexpr std::uint16_t kTpcType = 3007;
const Vector kBlack{0.0f, 0.0f, 0.0f};
const Vector kWhite{1.0f, 1.0f, 1.0f};
// 1024 enlarged 1.6 times: the wide picture is centred on this width.
constexpr double kWidePictureExactWidth = 1638.4;

} // namespace

CQVGuiLoadScreen::CQVGuiLoadScreen(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(kLayoutName);
    BindControl(&m_progress, "PB_PROGRESS", true);
    BindControl(&m_hintLabel, "LBL_HINT", true);
    BindControl(&m_logo, "LBL_LOGO", true);
    BindControl(&m_loading, "LBL_LOADING", true);
    // The controls are bound from the held layout, so every BindControl call has to come before
    // this release.
    ReleaseLayout();
    m_progress.SetCurrentValue(0);
    m_hintLabel.GetText().GetStyle().SetText(CExoText());

    // Without a director the picture falls back to a width of 1024 and a height of 0.
    const std::int32_t screenWidth = director != nullptr ? director->GetScreenWidth() : kLayoutWidth;
    const std::int32_t screenHeight = director != nullptr ? director->GetScreenHeight() : 0;
    // The resource name is the resolution's name for the screen height followed by "load".
    const CQVGuiBorderInfo picture(CResName(), CResName(),
                                   CResName(GetResolutionName(screenHeight) + CExoText(kPictureKind)),
                                   CQVGuiBorderInfo::kFillStretched, 0, kWhite, 0, 1.0f);
    m_background.SetStyle(CQVGuiExtent{0, 0, screenWidth, screenHeight}, CQVGuiTextInfo(), picture, 1.0f);
    m_background.SetVisible(true);
    m_background.SetHighlighted(false);

    int gameWidth = 0;
    int gameHeight = 0;
    Zel::GetGameScreenSize(&gameWidth, &gameHeight);
    // On a wider screen the panel keeps its size and is centred, while the picture is enlarged. At
    // a width of 1280 the panel's left is (1280 - 1024) / 2 = 128, and the picture's is (1280 -
    // 1638.4) / 2 = -179.2, cut to -179, so its sides run off the screen.
    if (gameWidth > kLayoutWidth) {
        CQVGuiExtent extent = GetExtent();
        extent.left = (gameWidth - kLayoutWidth) / 2;
        SetExtent(extent);
        m_background.SetExtent(CQVGuiExtent{
            static_cast<std::int32_t>(std::trunc((gameWidth - kWidePictureExactWidth) / 2.0)),
            kWidePictureTop, kWidePictureWidth, kWidePictureHeight});
    }
}

CQVGuiLoadScreen::~CQVGuiLoadScreen() = default;

void CQVGuiLoadScreen::Draw(float timeStep)
{
    CQVGuiDirector* const director = GetDirector();
    if (director != nullptr) {
        BeginGUIDraw();
        // The clip rectangle is popped only if the push succeeded, while EndGUIDraw pairs with
        // BeginGUIDraw in either case.
        if (PushGUIClipRect(0, 0, director->GetScreenWidth(), director->GetScreenHeight(), kBlack, false, 1.0f)) {
            m_background.Draw(timeStep);
            PopGUIClipRect();
        }
        EndGUIDraw();
    }
    // The panel comes last so that the bar, hint and caption lie over the picture; it is drawn
    // even without a director.
    CQVGuiPanel::Draw(timeStep);
}

void CQVGuiLoadScreen::SetHint(std::uint32_t stringRef)
{
    CQVGuiTextInfo& text = m_hintLabel.GetText().GetStyle();
    if (stringRef == 0) {
        m_hint = 0;
        text.SetText(CExoText());
        return;
    }
    // The reference is kept even when no talk table is there and the line stays empty, so GetHint
    // tells what was asked for, not what is seen.
    m_hint = stringRef;
    CTlkTable* const talk = GetTlkTable();
    CExoText hint = talk != nullptr ? talk->GetText(stringRef) : CExoText();
    if (talk != nullptr)
        talk->ExpandTokens(hint);
    text.SetText(hint);
}

void CQVGuiLoadScreen::RecordHint()
{
    CQVGuiDirector* const director = GetDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    // The label's text is logged rather than the reference, so the log gets the line as shown,
    // with its tokens already expanded.
    if (CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr)
        inGame->AddConversationLogEntry(m_hintLabel.GetText().GetStyle().GetText(), CExoText());
}

void CQVGuiLoadScreen::SetLoadImage(const CExoText& name)
{
    const CExoResourceManager* const resources = GetExoResourceManager();
    const CResName picture(name);
    // Both types are looked up before the background is touched, so a name without a picture
    // leaves the present one in place.
    if (name.IsEmpty() || resources == nullptr ||
        !(resources->HasResource(picture, kTgaType) || resources->HasResource(picture, kTpcType)))
        return;
    SetBackground(picture);
}

void CQVGuiLoadScreen::SetCaption(std::uint32_t stringRef)
{
    m_loading.GetText().GetStyle().SetStrRef(static_cast<std::int32_t>(stringRef));
}

void CQVGuiLoadScreen::SetProgress(std::int32_t position)
{
    // The position is passed on as it is; no range is enforced here.
    m_progress.SetCurrentValue(position);
}

void CQVGuiLoadScreen::Reset()
{
    // The hint and the caption are left as they were; callers set those separately.
    m_progress.SetCurrentValue(0);
    SetBackground(CResName());
}
