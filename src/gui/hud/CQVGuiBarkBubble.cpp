/*
 * Shows one remark at a time and decides anew on each frame whether it stays. SetBark sizes the
 * bubble to the text, sets the time and starts the voice; Draw then places the bubble, asks
 * MayShow, and either draws or leaves the director. Three fields carry the state between them: the
 * stream, whether its playing was started, and the seconds left. Suspend and Resume take the panel
 * off and add it again without touching the remark, while StopSound clears it so that Resume has
 * nothing to bring back.
 */
#include "gui/hud/CQVGuiBarkBubble.h"

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCObject.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/DisplayMetrics.h"
#include "resources/CQVTlkTable.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerExoApp.h"

namespace {

bool IsPhone()
{
    int width = 0;
    int height = 0;
    // The result alone tells a phone; the sizes are needed only as places to write to.
    return Zel::GetGameScreenSize(&width, &height) == 1;
}

CQVCObject* ClientObjectOf(CClientExoApp* client, ObjectId id)
{
    CGameObject* const object = client != nullptr && id != kInvalidObjectId ? client->GetGameObject(id) : nullptr;
    return object != nullptr ? object->AsClientObject() : nullptr;
}

} // namespace

CQVGuiBarkBubble::CQVGuiBarkBubble(CQVGuiDirector* director) : CQVGuiPanel(director)
{
    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_label, CExoText("LBL_BARKTEXT"), false);
    AddFlags(CQVGuiPanelFlags::kPositioned);
    ReleaseLayout();
    AddControl(&m_label);
    // Kept because Draw changes the live extent each frame and works out the next one from this
    // copy.
    m_layoutExtent = GetExtent();
}

CQVGuiBarkBubble::~CQVGuiBarkBubble() = default;

CClientExoApp* CQVGuiBarkBubble::Client() const
{
    return m_director != nullptr ? m_director->GetClient() : nullptr;
}

void CQVGuiBarkBubble::SetExtent(const CQVGuiExtent& extent)
{
    // The label's extent is relative to the bubble: a bubble of 400 by 50 gives a label of 390 by
    // 40 at 5, 5.
    m_label.SetExtent({kTextInset, kTextInset, extent.width - 2 * kTextInset, extent.height - 2 * kTextInset});
    CQVGuiPanel::SetExtent(extent);
}

void CQVGuiBarkBubble::SetBark(ObjectId speaker, const CExoText& text, const CResName& voice, bool alwaysShown)
{
    CClientExoApp* const client = Client();
    // The remark's tokens speak of the player's own creature.
    CExoText expanded = text;
    if (auto* const table = dynamic_cast<CQVTlkTable*>(GetTlkTable())) {
        CServerExoApp* const server = GetServerExoApp();
        // The server's id must be turned into the client's before the client can look the creature
        // up.
        const ObjectId player =
            server != nullptr ? CClientExoApp::ServerToClientObjectId(server->GetPlayerCreatureId()) : kInvalidObjectId;
        CGameObject* const creature = client != nullptr && player != kInvalidObjectId ? client->GetGameObject(player)
                                                                                     : nullptr;
        table->ExpandTokensAbout(expanded, creature);
    } else if (CTlkTable* const plain = GetTlkTable()) {
        plain->ExpandTokens(expanded);
    }
    const bool phone = IsPhone();
    // The text goes in before the height is read, since the height is measured from it.
    m_label.GetText().GetStyle().SetText(expanded);
    const std::int32_t border = m_label.GetBorder().GetStyle().GetDimension();
    // A text 16 high with a border of 4 gives 16 + 8 + 10 = 34, or 39 on a phone. The padding of
    // 10 equals the two insets SetExtent takes off, leaving the label 24 for its text and borders.
    const std::int32_t height =
        m_label.GetText().GetHeight() + 2 * border + (phone ? kPhoneHeightPadding : kHeightPadding);
    const CQVGuiExtent& extent = GetExtent();
    SetExtent({extent.left, extent.top, extent.width, height});
    // A remark made as the last one leaves stays.
    if (HasFlags(CQVGuiPanelFlags::kRemovePending) && !HasFlags(CQVGuiPanelFlags::kDeletePending))
        ClearFlags(CQVGuiPanelFlags::kRemovePending | CQVGuiPanelFlags::kRemoveAfterDraw);
    m_speaker = speaker;
    m_alwaysShown = alwaysShown;
    // Counted on the expanded text: 20 characters give 20 * 0.11 + 1 = 3.2 seconds, an empty text
    // 1 second.
    m_displayTime = static_cast<float>(expanded.Length()) * kSecondsPerCharacter + kBaseSeconds;

    // The old voice ends before the new stream is made, and the started mark is cleared with it;
    // otherwise Draw would take the silent new stream for a voice that has finished.
    m_voice.reset();
    m_voiceStarted = 0;
    // Made even for a remark without a voice: Draw's timed case needs a stream that exists but was
    // not started.
    m_voice = std::make_unique<CExoSoundStream>();
    // The position is taken once, so the voice stays where the speaker stood when the remark
    // began.
    if (CQVCObject* const object = ClientObjectOf(client, speaker)) {
        m_voice->SetPositional(true);
        m_voice->SetPosition(object->GetPosition());
        m_voice->SetListenerOption(false);
    }
    m_voice->SetPriorityGroup(kVoiceGroup);
    m_voice->SetVolume(CExoSoundStream::kMaxVolume);
    // Only a plain resource name is looked for in the voices' folder.
    if (voice.IsSet() && CQVCObject::IsResourceName(voice.GetText()))
        m_voiceStarted = m_voice->Play(voice.GetText(), CExoSoundStream::kTypeMp3, 1, 0);
}

bool CQVGuiBarkBubble::MayShow() const
{
    if (m_speaker == kInvalidObjectId)
        return true;
    CClientExoApp* const client = Client();
    if (client == nullptr)
        return true;
    const CQVCObject* const leader = ClientObjectOf(client, client->GetCore()->party.GetMemberId(0));
    if (leader == nullptr)
        return true;
    const CQVCObject* const speaker = ClientObjectOf(client, m_speaker);
    // This comes before the always-shown test, so a speaker the client no longer has hides even
    // such a remark.
    if (speaker == nullptr)
        return false;
    if (m_alwaysShown)
        return true;
    // Squares are compared, which spares a root: a gap of 3, 4, 0 gives 25 and shows, while
    // exactly 6 units gives 36 and does not.
    const Vector gap = speaker->GetPosition() - leader->GetPosition();
    return DotProduct(gap, gap) < kHearingRangeSquared;
}

void CQVGuiBarkBubble::Leave()
{
    if (!HasFlags(CQVGuiPanelFlags::kDeletePending))
        RemoveLater();
}

void CQVGuiBarkBubble::Draw(float timeStep)
{
    CClientExoApp* const client = Client();
    const CQVGuiInGameDirector* const inGame = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    // Place and width start from the layout each frame; the height is the live one, as SetBark
    // fitted it to the text.
    CQVGuiExtent extent{m_layoutExtent.left, m_layoutExtent.top, m_layoutExtent.width, GetExtent().height};
    if (inGame != nullptr && inGame->IsMinimapShown() == 0 && m_director != nullptr) {
        std::int32_t marginX = 0;
        std::int32_t marginY = 0;
        CQVGuiDirector::GetScreenMargins(marginX, marginY);
        // With the minimap hidden the bubble widens to the screen less both margins: 1024 with a
        // margin of 20 gives 984.
        extent.width = m_director->GetScreenWidth() - 2 * marginX;
    }
    // The combat bar pushes the bubble down while it shows.
    if (inGame != nullptr && client->IsInCombat())
        extent.top += inGame->GetHudVerticalOffset();
    SetExtent(extent);

    const bool mayShow = MayShow();
    bool draw = false;
    // Three cases: a playing voice shows the bubble whatever time is left; a started voice that
    // has stopped ends the remark; a voice that was not started leaves it to the countdown.
    if (m_voice != nullptr && m_voice->IsPlaying()) {
        draw = mayShow;
    } else if (m_voice != nullptr && m_voiceStarted != 0) {
        m_voice.reset();
    } else if (m_voice != nullptr) {
        draw = mayShow && m_displayTime > 0.0f;
    }
    if (draw) {
        CQVGuiPanel::Draw(timeStep);
        if (timeStep < kLongestCountedFrame)
            m_displayTime -= timeStep;
    } else {
        Leave();
    }
    // The combat offset lasts for this drawing only. SetBark reuses the current top, so it has to
    // find the layout's there.
    SetExtent({extent.left, m_layoutExtent.top, extent.width, extent.height});
}

void CQVGuiBarkBubble::Suspend()
{
    if (m_displayTime <= 0.0f && m_voice == nullptr)
        return;
    if (m_voice != nullptr)
        m_voice->Pause();
    Leave();
}

void CQVGuiBarkBubble::Resume()
{
    // A timed remark that has run out still holds its stream and passes this test; the next Draw
    // takes it off again.
    if (m_displayTime <= 0.0f && m_voice == nullptr)
        return;
    if (m_voice != nullptr)
        m_voice->Resume();
    if (m_director != nullptr)
        m_director->AddPanel(this, CQVGuiDirector::kAddOverlay, false);
}

void CQVGuiBarkBubble::StopSound(std::int32_t flag)
{
    if (flag == 0)
        return;
    if (m_voice != nullptr)
        m_voice->Stop();
    m_voice.reset();
    // With no time and no stream left, Resume does nothing, so the remark does not return after
    // the menu.
    m_displayTime = 0.0f;
    Leave();
}
