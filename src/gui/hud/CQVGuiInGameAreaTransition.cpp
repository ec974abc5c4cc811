/*
 * Shows the destination of one door or trigger in a panel that is adjusted again at each draw.
 * SetTransitionObject looks the object up when its id changes and stores the shortened destination
 * in the description label. Draw then picks the panel's top and colours from the current bark
 * bubble and party state before the base class paints, so a change shows in the same frame.
 */
#include "gui/hud/CQVGuiInGameAreaTransition.h"

#include "client/CClientExoApp.h"
#include "client/CQVCDoor.h"
#include "client/CQVCObject.h"
#include "client/CQVCTrigger.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/DisplayMetrics.h"
#include "server/app/CServerClientLink.h"

namespace {

const Vector kGatheredBorder{1.0f, 1.0f, 1.0f};
const Vector kGatheredText{0.0f, 0.66f, 0.98f};
const Vector kScatteredBorder{0.35f, 0.35f, 0.35f};
const Vector kScatteredText{0.0f, 0.33f, 0.49f};

} // namespace

CQVGuiInGameAreaTransition::CQVGuiInGameAreaTransition(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_background, CExoText("LBL_TEXTBG"), false);
    BindControl(&m_icon, CExoText("LBL_ICON"), false);
    BindControl(&m_description, CExoText("LBL_DESCRIPTION"), false);
    AddFlags(CQVGuiPanelFlags::kPositioned);
    ReleaseLayout();
    AddControl(&m_background);
    AddControl(&m_icon);
    AddControl(&m_description);
    // Draw moves the panel, so the layout's own top is saved here for the frames with no bark
    // bubble.
    m_layoutTop = GetExtent().top;
    int gameWidth = 0;
    int gameHeight = 0;
    // Centres the panel across the screen when the size call returns 1; otherwise the layout's
    // left stays. A width of 1000 and a panel of 300 give 500 - 150 = 350.
    if (Zel::GetGameScreenSize(&gameWidth, &gameHeight) == 1) {
        const CQVGuiExtent& extent = GetExtent();
        SetExtent({gameWidth / 2 - extent.width / 2, extent.top, extent.width, extent.height});
    }
}

CQVGuiInGameAreaTransition::~CQVGuiInGameAreaTransition() = default;

CExoText CQVGuiInGameAreaTransition::ShownDestination(const CExoText& destination)
{
    const std::int32_t hyphen = destination.FindCharacter('-', 0);
    if (hyphen < 0)
        return destination;
    // The hyphen and the space after it go; a hyphen that ends the text
    // leaves nothing after it to show.
    const std::int32_t length = destination.Length();
    // Two characters go along with the text before them: "Region - Place" has length 14 and its
    // hyphen at 7, so 14 - 7 - 2 = 5 keeps "Place".
    const std::int32_t kept = length - hyphen - 2;
    return kept > 0 ? destination.Right(kept) : CExoText();
}

void CQVGuiInGameAreaTransition::SetTransitionObject(ObjectId object, const Vector& position)
{
    // The same object is not looked up again, so its text stays as first read while the position
    // below still updates.
    if (object != m_object) {
        CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
        CGameObject* const found = client != nullptr && object != kInvalidObjectId ? client->GetGameObject(object)
                                                                                  : nullptr;
        if (found != nullptr && found->AsClientObject() != nullptr) {
            CExoText destination;
            if (CQVCTrigger* const trigger = found->AsClientTrigger())
                destination = trigger->GetTransitionDestination();
            else if (CQVCDoor* const door = found->AsClientDoor())
                destination = door->GetTransitionDestination();
            m_description.GetText().GetStyle().SetText(ShownDestination(destination));
        }
        m_object = object;
    }
    m_position = position;
}

void CQVGuiInGameAreaTransition::Draw(float timeStep)
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    const CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    std::int32_t top = m_layoutTop;
    if (std::int32_t bubbleBottom = 0; inGame != nullptr && inGame->GetBarkBubbleBottom(bubbleBottom) != 0)
        top = bubbleBottom;
    const CQVGuiExtent& extent = GetExtent();
    SetExtent({extent.left, top, extent.width, extent.height});
    const CServerClientLink* const link = GetServerClientLink();
    // Without a server link the party counts as gathered, so the panel is drawn bright.
    const bool gathered = link == nullptr || link->IsPartyGatheredAroundPlayer();
    for (CQVGuiLabel* const label : {&m_background, &m_icon})
        label->GetBorder().GetStyle().SetColour(gathered ? kGatheredBorder : kScatteredBorder);
    m_description.GetText().GetStyle().SetColor(gathered ? kGatheredText : kScatteredText);
    CQVGuiPanel::Draw(timeStep);
}
