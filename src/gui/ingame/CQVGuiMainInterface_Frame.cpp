// The heads-up display's frame: what its drawn frames and its updates do,
// its buttons and toggles, the message line, the notices, the combat bar
// and its queue of actions, and the action description.
#include "gui/ingame/CQVGuiMainInterface.h"

#include <algorithm>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVClientOptions.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "render/gui/GUIDraw.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSpellEntry.h"

namespace {

constexpr std::int32_t kReferenceWidth = 1024;
// The menu pages of the minimap button and of the buttons in page order.
constexpr std::int32_t kMapPage = 6;
constexpr std::int32_t kGuiInputMode = 2;
// The status-summary event a notice other than the journal's records.
constexpr std::int32_t kNoticeSummaryEvent = 10;
constexpr std::int32_t kClearAllSound = 0;
constexpr std::int32_t kQueueTutorialPopup = 32;

// The message line's texts that the player's own pause drops, the timed
// ones, and the colour of each.
struct MessageStyle {
    // Looked up by StyleOf; the text itself comes from the talk table by the same number.
    std::uint32_t stringRef;
    bool droppedUnderPause;
    // A timed message counts down, fades and holds off others until it ends. An untimed one stays
    // until the next message replaces it.
    bool timed;
    Vector colour;
};
constexpr MessageStyle kMessageStyles[] = {
    {42476, true, false, {0.28f, 0.92f, 0.11f}}, {42477, true, false, {0.0f, 0.66f, 0.98f}},
    {42478, false, true, {0.28f, 0.92f, 0.11f}}, {47859, true, true, {0.95f, 0.0f, 0.85f}},
    {47915, false, false, {0.98f, 0.45f, 0.0f}}, {48208, false, false, {0.74f, 0.11f, 0.0f}},
};
// For any number not in the table. Its own stringRef of 0 is not used, since ShowHudMessage keeps
// the number it was asked for.
constexpr MessageStyle kOtherMessage{0, false, true, {0.0f, 0.66f, 0.98f}};

const MessageStyle& StyleOf(std::uint32_t stringRef)
{
    for (const MessageStyle& style : kMessageStyles) {
        if (style.stringRef == stringRef)
            return style;
    }
    return kOtherMessage;
}

// Action types of the queue that stand for the combat round's action.
constexpr std::int32_t kAttackObjectAction = 12;
constexpr std::int32_t kCastSpellAction = 15;
constexpr std::int32_t kUseItemAction = 46;
constexpr std::int32_t kCombatRoundAction = 63;
// The most icons GetQueueIconNames returns, however long the queue is.
constexpr std::size_t kQueueIcons = 4;

// This and the two lookups after it give an empty string when the entry is not found, which Either
// then turns into a general icon.
std::string SpellIcon(std::int32_t spellId)
{
    const CQVSpellEntry* const spell = FindSpellEntry(spellId);
    return spell != nullptr ? spell->IconResRef.GetCString() : std::string();
}

std::string ItemIcon(ObjectId itemId)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSItem* const item = server != nullptr ? server->FindItem(itemId) : nullptr;
    return item != nullptr ? item->GetIconResName().GetCString() : std::string();
}

std::string FeatIcon(std::int32_t featId)
{
    const CQVRules* const rules = GetRules();
    const CQVFeatEntry* const feat = rules != nullptr ? rules->GetFeat(static_cast<std::uint32_t>(featId)) : nullptr;
    return feat != nullptr ? feat->icon.GetCString() : std::string();
}

std::string Either(const std::string& icon, const char* fallback)
{
    return icon.empty() ? std::string(fallback) : icon;
}

// The kinds that name a spell, item or feat try its own icon and fall back to the general one, so
// they are never empty. An unknown kind gives an empty name, which the queue leaves out.
std::string RoundActionIcon(const CQVSRoundAction& action)
{
    switch (action.actionType) {
    case CQVSRoundAction::kAttack:
        return "i_attack";
    case CQVSRoundAction::kEquip:
        return "i_equip";
    case CQVSRoundAction::kUnequip:
        return "i_unequip";
    case CQVSRoundAction::kCastSpell:
        return Either(SpellIcon(action.spellArguments[0]), "i_powerm");
    case CQVSRoundAction::kUseTalent:
        return Either(ItemIcon(action.item), "i_useitemm");
    case CQVSRoundAction::kSpecialAttack:
        return Either(FeatIcon(action.specialAttack), "i_featm");
    default:
        return {};
    }
}

// Used for a queued action while the round has no active action. Only spells and items have an
// icon here; an attack gives an empty name, so it shows nothing until the round has an active
// action.
std::string QueuedActionIcon(const CQVSQueuedAction& action)
{
    std::int32_t spell = 0;
    ObjectId item = kInvalidObjectId;
    if (action.type == kCastSpellAction)
        return Either(action.GetInt(0, spell) ? SpellIcon(spell) : std::string(), "i_powerm");
    if (action.type == kUseItemAction)
        return Either(action.GetObjectId(0, item) ? ItemIcon(item) : std::string(), "i_useitemm");
    return {};
}

CQVGuiInGameDirector* InGameOf(CQVGuiDirector* director)
{
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    return client != nullptr ? client->GetInGameGuiDirector() : nullptr;
}

} // namespace

// ---- Notices and the message line.

void CQVGuiMainInterface::ShowNotification(std::int32_t type)
{
    // The type is used as an array index and as a bit number, so anything outside the table is
    // refused first.
    if (type < 0 || type >= kNotificationTypes)
        return;
    // Plot and stealth experience hide each other's notice, as do the dark
    // and light shifts.
    const auto pairedWith = [](std::int32_t t) { return t == 2 ? 3 : t == 3 ? 2 : t == 4 ? 5 : t == 5 ? 4 : -1; };
    if (const std::int32_t other = pairedWith(type); other >= 0) {
        // One bit for each type, and the casts are there because the bit operators widen to 32
        // bits. If type 2 comes while 3 is shown, the mask goes from 8 to 0 here and to 4 below,
        // so the pair is never set together.
        m_shownNotifications = static_cast<std::uint16_t>(m_shownNotifications & ~(1u << other));
        m_notifications[static_cast<std::size_t>(other)].label.SetVisible(false);
    }
    m_shownNotifications = static_cast<std::uint16_t>(m_shownNotifications | (1u << type));
    CQVGuiNotificationLabel& record = m_notifications[static_cast<std::size_t>(type)];
    record.label.SetVisible(record.bound);
    // Showing a type that is already up restarts its time. The time runs even when the label is
    // not bound, so the bit is still cleared in the end.
    record.SecondsLeft = kNotificationSeconds;
    record.Pending = true;
}

void CQVGuiMainInterface::UpdateNotifications(float timeStep)
{
    CQVGuiInGameDirector* const inGame = InGameOf(m_director);
    for (CQVGuiNotificationLabel& record : m_notifications) {
        // ShowNotification sets the bit by array index while this reads it by record.Type, so the
        // two must agree for each record.
        if ((m_shownNotifications & (1u << record.Type)) == 0)
            continue;
        // The summary event waits for the first update in which time passes and is recorded once
        // for each showing. Type 0 records none, and its flag is cleared all the same.
        if (timeStep > 0.0f && record.Pending) {
            if (record.Type != 0 && inGame != nullptr)
                inGame->AddStatusSummaryEvent(kNoticeSummaryEvent, 0);
            record.Pending = false;
        }
        record.SecondsLeft -= timeStep;
        if (record.SecondsLeft <= 0.0f) {
            record.label.SetVisible(false);
            m_shownNotifications = static_cast<std::uint16_t>(m_shownNotifications & ~(1u << record.Type));
        }
    }
}

void CQVGuiMainInterface::ShowHudMessage(std::uint32_t stringRef)
{
    // -1 means that no timed message is running. While one runs, every other message is dropped,
    // not queued. The exact comparison works because the value is assigned as -1 and not reached
    // by counting.
    if (m_hudMessageSeconds != -1.0f)
        return;
    const MessageStyle& style = StyleOf(stringRef);
    const CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    // This refusal comes before anything is changed, so the message already on the line stays as
    // it was.
    if (style.droppedUnderPause && client != nullptr && client->IsPlayerPaused())
        return;
    m_hudMessageStrRef = stringRef;
    CQVGuiTextInfo& text = m_combatMessage.GetText().GetStyle();
    text.SetColor(style.colour);
    text.SetText(m_director != nullptr ? m_director->GetTalkTableText(stringRef) : CExoText());
    // A timed message before this one may have faded the line almost to nothing.
    text.SetAlpha(1.0f);
    if (style.timed) {
        m_hudMessageSeconds = kTimedMessageSeconds;
        m_hudMessageDuration = kTimedMessageSeconds;
    }
}

void CQVGuiMainInterface::SuppressCombatMessage()
{
    m_combatMessage.SetVisible(false);
    m_alternateMessage.SetVisible(IsBound(m_combatMessage));
    m_combatMessageBackground.SetVisible(IsBound(m_combatMessageBackground));
    // While this is set, SetCombatBarShown leaves the combat message and its background alone, so
    // entering or leaving combat cannot bring them back until RestoreCombatMessage runs.
    m_combatMessageSuppressed = true;
}

void CQVGuiMainInterface::RestoreCombatMessage()
{
    m_alternateMessage.SetVisible(false);
    // The message comes back only if the combat bar is up. The background reads the message's
    // visibility just below, so it has to be set after it.
    if (m_combatBarShown)
        m_combatMessage.SetVisible(IsBound(m_combatMessage));
    m_combatMessageBackground.SetVisible(m_combatMessage.IsVisible() && IsBound(m_combatMessageBackground));
    m_combatMessageSuppressed = false;
}

// Writes both x and y; neither is read on entry. The indicator goes in the upper right, under the
// first menu button while the menu is shown.
void CQVGuiMainInterface::PlacePauseIndicator(std::int32_t& x, std::int32_t& y, std::int32_t width) const
{
    constexpr std::int32_t kInset = 3;
    const CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    const CQVClientOptions* const options = client != nullptr ? client->GetOptions() : nullptr;
    const bool hidden = options != nullptr && (options->gameFlags & CQVClientOptions::kHideInGameGuiBit) != 0;
    const CQVGuiButton& equipment = m_menuButtons[0];
    y = kInset;
    // When the option hides the menu, the indicator moves up to the inset. Otherwise a button with
    // top 10 and height 40 gives y = 3 + 10 + 40 - 1 = 52.
    if (!hidden && IsBound(equipment))
        y += equipment.GetExtent().top + equipment.GetExtent().height - 1;
    const std::int32_t screen = m_director != nullptr ? m_director->GetScreenWidth() : kReferenceWidth;
    // On a fit wider than the reference the place is worked out in reference units, so a width of
    // 64 gives 1024 - 3 - 64 = 957, and FitToScreen then applies the right-edge rule. Only the
    // left of its result is used, which is why the height can be 0.
    x = m_fit.width > kReferenceWidth ? kReferenceWidth - kInset - width : screen - width - kInset;
    x = FitToScreen(CQVGuiExtent{x, y, width, 0}, m_fit, EdgeRule::Right, VerticalRule::None).left;
}

// ---- The combat bar and its queue.

void CQVGuiMainInterface::SetCombatBarShown(bool shown)
{
    // Draw calls this every frame, so only a change may go further. Otherwise it would keep
    // turning on the queue labels that UpdateCombatQueue has hidden.
    if (shown == m_combatBarShown)
        return;
    m_combatBarShown = shown;
    std::vector<CQVGuiControl*> bar = {&m_clearOne, &m_clearOne2, &m_clearAll};
    for (CQVGuiLabel& label : m_combatBackgrounds)
        bar.push_back(&label);
    for (CQVGuiLabel& label : m_queueLabels)
        bar.push_back(&label);
    // A suppressed message stays out of the list, since its visibility belongs to
    // SuppressCombatMessage and RestoreCombatMessage for now.
    if (!m_combatMessageSuppressed) {
        bar.push_back(&m_combatMessage);
        bar.push_back(&m_combatMessageBackground);
    }
    for (CQVGuiControl* const control : bar)
        control->SetVisible(shown && IsBound(*control));
    // Ends any timed message with the bar; left running, it would make ShowHudMessage refuse the
    // next one.
    if (!shown)
        m_hudMessageSeconds = -1.0f;
}

// Turns the creature's queue into at most four icon names in the order they are shown. With a
// started round whose active action is an attack and whose two scheduled ones are feats without an
// icon, the queue's round action yields "i_attack", "i_featm", "i_featm".
std::vector<std::string> CQVGuiMainInterface::GetQueueIconNames(const CQVSCreature& creature) const
{
    std::vector<std::string> icons;
    const CQVSCombatRound& round = creature.GetCombatRound();
    bool currentPlaced = false;
    // Empty names are skipped, not kept as gaps, so the icons fill the labels from the first one
    // on. The size tests in the loops only stop the walk early; the limit itself is held here.
    const auto place = [&icons](const std::string& icon) {
        if (!icon.empty() && icons.size() < kQueueIcons)
            icons.push_back(icon);
    };
    for (const CQVSQueuedAction& action : creature.GetActionQueue()) {
        if (icons.size() >= kQueueIcons)
            break;
        // These entries take the icon of what the round is doing now. An item counts only if no
        // earlier entry has done so, and the round action only once the round has started.
        const bool standsForRound = action.type == kAttackObjectAction || action.type == kCastSpellAction ||
                                    (action.type == kUseItemAction && !currentPlaced) ||
                                    (action.type == kCombatRoundAction && round.roundStarted != 0);
        if (standsForRound) {
            // The active action wins over the queued one's own parameters. A round action without
            // an active one adds nothing here, as its content is in the scheduled actions below.
            if (round.activeRoundAction != nullptr)
                place(RoundActionIcon(*round.activeRoundAction));
            else if (action.type != kCombatRoundAction)
                place(QueuedActionIcon(action));
            // Set even if no icon was placed, so a later item action still does not stand for the
            // round.
            currentPlaced = true;
        }
        // Apart from the test above: the same entry can add the active action first and then the
        // scheduled ones behind it.
        if (action.type == kCombatRoundAction) {
            for (const std::unique_ptr<CQVSRoundAction>& scheduled : round.scheduledActions) {
                if (icons.size() >= kQueueIcons)
                    break;
                if (scheduled != nullptr)
                    place(RoundActionIcon(*scheduled));
            }
        }
    }
    return icons;
}

void CQVGuiMainInterface::UpdateCombatQueue()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    // Member 0 of the party is the leader, and the queue is read from that creature's server side.
    const CQVCCreature* const leader =
        client != nullptr ? client->GetCreatureById(client->GetCore()->party.GetMemberId(0)) : nullptr;
    const CQVSCreature* const server = leader != nullptr ? leader->GetServerCreature() : nullptr;
    const std::vector<std::string> icons = server != nullptr ? GetQueueIconNames(*server) : std::vector<std::string>{};
    for (std::size_t index = 0; index < m_queueLabels.size(); ++index) {
        CQVGuiLabel& label = m_queueLabels[index];
        // A true placed also proves that server is not null, because icons is empty without one;
        // the roundStarted test below depends on that.
        const bool placed = index < icons.size() && IsBound(label);
        label.SetVisible(placed);
        if (!placed)
            continue;
        label.GetBorder().GetStyle().SetFill(CResName(icons[index].c_str()), false);
        // The first icon is dimmed to 0.75 until the round starts. The others get full alpha,
        // which also undoes an earlier dimming.
        const bool waiting = index == 0 && server->GetCombatRound().roundStarted == 0;
        label.GetBorder().GetStyle().SetAlpha(waiting ? 0.75f : 1.0f);
    }
}

void CQVGuiMainInterface::UpdateActionDescription()
{
    if (!IsBound(m_actionDesc))
        return;
    CExoText text;
    float alpha = 1.0f;
    // With no refusal running the text stays empty, and setting it below is what clears the last
    // one.
    if (m_refusalSeconds > 0.0f) {
        text = m_director != nullptr ? m_director->GetTalkTableText(m_refusalStrRef) : CExoText();
        // Full strength for the first half of the time, then a straight fade: three quarters left
        // gives min(1, 1.5) = 1, a quarter left gives 0.5.
        alpha = std::min(1.0f, 2.0f * (m_refusalSeconds / kRefusalSeconds));
    }
    CQVGuiTextInfo& style = m_actionDesc.GetText().GetStyle();
    // Drawn frames come here again and again with the same text, so it is set only when it
    // differs.
    if (!(style.GetText() == text))
        style.SetText(text);
    style.SetAlpha(alpha);
    // Measured after the text is set, since the height follows from it. An empty text still gets a
    // height of 1.
    const std::int32_t height = std::max(1, m_actionDesc.GetText().GetHeight());
    for (CQVGuiLabel* const label : {&m_actionDesc, &m_actionDescBackground}) {
        if (!IsBound(*label))
            continue;
        CQVGuiExtent extent = label->GetExtent();
        if (extent.height == height && extent.top == m_actionDescBottom - height)
            continue;
        extent.height = height;
        // The bottom edge is fixed and the box grows upward: with the bottom at 700, a height of
        // 20 puts the top at 680 and a height of 40 puts it at 660. The background follows the
        // text's height.
        extent.top = m_actionDescBottom - height;
        label->SetExtent(extent);
    }
}

// ---- Buttons and toggles.

void CQVGuiMainInterface::PressMenuButton(std::int32_t page)
{
    if (page >= 0 && page < kMenuButtons)
        OnMenuButton(&GetMenuButton(page));
}

void CQVGuiMainInterface::OnMenuButton(CQVGuiControl* control)
{
    // The minimap button is a second way to the map page. The loop's page < 0 test ends the search
    // at once for it, and otherwise at the first match.
    std::int32_t page = control == &m_minimapButton ? kMapPage : -1;
    for (std::int32_t index = 0; index < kMenuButtons && page < 0; ++index) {
        if (control == &GetMenuButton(index))
            page = index;
    }
    if (page < 0 || m_director == nullptr)
        return;
    // Opening the page answers whatever the button was calling attention to, so its highlight and
    // pulse are turned off. The control is not null here, as it matched a real button.
    if (CQVGuiButton* const button = control->AsButton()) {
        button->SetHighlighted(false);
        button->GetHilightBorder().GetStyle().SetPulsing(false, false, false);
    }
    // The input mode changes only if the menu really opened, otherwise the player would be left in
    // it with no menu on screen.
    if (m_director->ShowInGameMenu(page) != 0) {
        if (CClientExoApp* const client = m_director->GetClient())
            client->SetInputMode(kGuiInputMode, 1);
    }
}

// None of the branches sets the toggle's selected state. UpdateToggles reads it back from the
// game, so a request that is turned down does not leave the toggle showing the wrong state.
void CQVGuiMainInterface::OnToggle(CQVGuiControl* control)
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client == nullptr)
        return;
    CClientAppCore& core = *client->GetCore();
    if (control == &m_pauseToggle) {
        core.TogglePause(*client);
    } else if (control == &m_soloToggle) {
        // Solo mode does not switch here; the press only brings up a query.
        if (CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector())
            inGame->ShowSoloModeQuery(0);
    } else if (control == &m_stealthToggle) {
        CQVCCreature* const player = client->GetPlayerCreature();
        CQVCCreature* const leader = client->GetCreatureById(core.party.GetMemberId(0));
        // The ability is asked of the player's creature, while the request goes to the party's
        // leader, and these can be two different creatures.
        if (player != nullptr && player->CanUseStealthMode() && leader != nullptr)
            leader->RequestStealthToggle(*client);
    }
}

void CQVGuiMainInterface::OnClearOne(CQVGuiControl* control)
{
    (void)control;
    // The button is visible only with the combat bar, so a press outside combat cancels nothing.
    if (!m_clearOne.IsVisible())
        return;
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    // When the tutorial popup answers true, the press ends there and the queue is left as it is.
    if (client == nullptr || client->ShowTutorialPopup(kQueueTutorialPopup))
        return;
    CancelQueuedCombatAction();
}

void CQVGuiMainInterface::CancelQueuedCombatAction()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    CQVCCreature* const leader =
        client != nullptr ? client->GetCreatureById(client->GetCore()->party.GetMemberId(0)) : nullptr;
    CQVSCreature* const server = leader != nullptr ? leader->GetServerCreature() : nullptr;
    // Takes back the latest thing first: the round's last action is removed, and only if the round
    // had none to give up is the creature's action queue cleared.
    if (server != nullptr && server->GetCombatRound().RemoveLastRoundAction() == 0)
        server->ClearActionQueue(1);
}

void CQVGuiMainInterface::OnClearAll(CQVGuiControl* control)
{
    (void)control;
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    CQVCCreature* const leader =
        client != nullptr ? client->GetCreatureById(client->GetCore()->party.GetMemberId(0)) : nullptr;
    // A leader is found only through the director and client, so m_director can be used below
    // without another test.
    if (leader == nullptr)
        return;
    leader->SetCombatMode(0);
    leader->HaltServerCreature();
    m_director->PlayGuiSound(kClearAllSound);
    // Ends the refusal text too; UpdateActionDescription blanks it on the next drawn frame.
    m_refusalSeconds = -1.0f;
}

void CQVGuiMainInterface::OnHelpButton(CQVGuiControl* control)
{
    (void)control;
    OpenHelp(0);
}

void CQVGuiMainInterface::OnQuickSaveButton(CQVGuiControl* control)
{
    (void)control;
    if (CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr)
        client->GetCore()->QuickSave();
}

// ---- The frame.

void CQVGuiMainInterface::UpdateToggles()
{
    // Without a client the toggles keep their last state.
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    if (client == nullptr)
        return;
    const CServerExoApp* const server = GetServerExoApp();
    const CQVSPartyState* const party = server != nullptr ? &server->GetPartyState() : nullptr;
    // Visibility and selection are read from the server's party state on each update, so changes
    // made elsewhere show up here without a notice.
    m_soloToggle.SetVisible(IsBound(m_soloToggle) && party != nullptr && party->GetMemberCount() > 0);
    m_soloToggle.SetSelected(party != nullptr && party->GetSoloMode() != 0);
    const CQVCCreature* const player = client->GetPlayerCreature();
    m_stealthToggle.SetVisible(IsBound(m_stealthToggle) && player != nullptr && player->CanUseStealthMode());
    m_stealthToggle.SetSelected(player != nullptr && player->IsStealthed());
    m_pauseToggle.SetSelected(client->IsGamePaused());
}

void CQVGuiMainInterface::UpdateMenuVisibility()
{
    const CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    const CQVClientOptions* const options = client != nullptr ? client->GetOptions() : nullptr;
    // Without options the menu is shown. PlacePauseIndicator tests the same flag, so the indicator
    // moves when these buttons go.
    const bool hidden = options != nullptr && (options->gameFlags & CQVClientOptions::kHideInGameGuiBit) != 0;
    for (CQVGuiButton& button : m_menuButtons)
        button.SetVisible(!hidden && IsBound(button));
    m_menuBackground.SetVisible(!hidden && IsBound(m_menuBackground));
    for (CQVGuiButton* const button : {&m_quickSaveButton, &m_helpButton, &m_upperRightFrame})
        button->SetVisible(!hidden);
}

void CQVGuiMainInterface::Update(float timeStep)
{
    CQVGuiPanel::Update(timeStep);
    CQVGuiInGameDirector* const inGame = InGameOf(m_director);
    // A help page asked for earlier waits until no modal panel is open. The -1 marks that nothing
    // is waiting and keeps the page from opening again on the next update.
    if (m_director != nullptr && m_director->GetTopModalPanel() == nullptr && m_pendingHelpPage >= 0) {
        OpenHelp(m_pendingHelpPage);
        m_pendingHelpPage = -1;
    }
    // The gamepad menu's map row opens the map page two updates on.
    if (MapPageCountdown != 0 && --MapPageCountdown == 0 && inGame != nullptr &&
        inGame->ShowInGameMenu(kMapPage) != 0) {
        if (CClientExoApp* const client = m_director->GetClient())
            client->SetInputMode(kGuiInputMode, 1);
    }
    UpdateFloatyTexts(timeStep);
    // The action menu must not stay open over an in-game menu, so it is taken out of the director
    // as soon as one is found open.
    if (inGame != nullptr && inGame->IsInGameMenuOpen() && m_actionMenu != nullptr &&
        m_director->HasPanel(m_actionMenu) != 0) {
        m_director->RemovePanel(m_actionMenu);
        m_actionMenuOpen = false;
    }
    if (m_hudMessageSeconds != -1.0f) {
        m_hudMessageSeconds -= timeStep;
        if (m_hudMessageSeconds <= 0.0f) {
            // Reset before ShowHudMessage is called below, which would refuse the default message
            // as long as the value is anything but -1.
            m_hudMessageSeconds = -1.0f;
            CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
            if (client != nullptr) {
                CQVParty& party = client->GetCore()->party;
                party.SetMemberStatusStrRef(party.IndexOfMember(client->GetPlayerCreatureId()),
                                            static_cast<std::int32_t>(kDefaultHudMessage));
            }
            ShowHudMessage(kDefaultHudMessage);
        } else {
            // The same fade as the refusal text, over the message's own duration: of 4 seconds, 3
            // left gives 1 and 1 left gives 0.5. The lower bound of 0.001 keeps a zero duration
            // from dividing by zero.
            m_combatMessage.GetText().GetStyle().SetAlpha(
                std::min(1.0f, 2.0f * (m_hudMessageSeconds / std::max(m_hudMessageDuration, 0.001f))));
        }
    }
    UpdateToggles();
    UpdateMenuVisibility();
}

// Not only drawing: the action timers, the notices, the party slots and the combat bar advance
// here, so they stand still in frames where the panel is hidden or the party has no leader.
void CQVGuiMainInterface::Draw(float timeStep)
{
    if ((m_flags & CQVGuiPanelFlags::kVisible) == 0 || m_director == nullptr)
        return;
    CClientExoApp* const client = m_director->GetClient();
    // A missing client gives the invalid id, so the test below also covers it and client can be
    // used freely afterwards.
    const ObjectId leaderId = client != nullptr ? client->GetCore()->party.GetMemberId(0) : kInvalidObjectId;
    if (leaderId == kInvalidObjectId || GetPartyLeader() == nullptr)
        return;
    AdvanceActionTimers(timeStep);
    UpdatePartySlots();
    PlaceTargetReticle(timeStep);
    PlaceHoverReticle();
    UpdateActionLists();
    UpdateNotifications(timeStep);
    // Comes before UpdateCombatQueue, because a bar just shown makes all its bound labels visible
    // and the queue then hides those without an icon.
    SetCombatBarShown(client->IsInCombat());
    if (m_combatBarShown)
        UpdateCombatQueue();
    UpdateActionDescription();
    // With the display switched off the work above still goes on, so its timers and notices do not
    // lag when it comes back.
    if (client->GetCore()->hudVisible == 0)
        return;
    // Drawn before the panel's own controls, so those come after the map.
    DrawMinimap();
    CQVGuiPanel::Draw(timeStep);
    DrawTargetInfo(timeStep);
    // The floating texts, then the effect markers over the portraits.
    const CQVGuiExtent rect = GetScreenRect();
    BeginGUIDraw();
    // The clip covers the whole panel, which keeps floating texts of objects near the edge from
    // running outside it.
    if (PushGUIClipRect(rect.left, rect.top, rect.width, rect.height, Vector{-1.0f, -1.0f, -1.0f}, false, m_alpha)) {
        DrawFloatyTexts(timeStep);
        for (std::size_t index = 0; index < kPartySlots; ++index) {
            CQVGuiPartySlot& slot = m_partySlots[index];
            if (!slot.portrait.IsVisible())
                continue;
            // A slot can have raised and lowered effects at once, so the two counts are tested
            // apart. The first flag marks the first slot, the second chooses between increase and
            // reduction.
            if (slot.IncreaseCount != 0)
                slot.DrawEffectMarkers(index == 0, true);
            if (slot.ReductionCount != 0)
                slot.DrawEffectMarkers(index == 0, false);
        }
        PopGUIClipRect();
    }
    EndGUIDraw();
}

void CQVGuiMainInterface::RefreshFonts(std::int32_t argument)
{
    CQVGuiPanel::RefreshFonts(argument);
    m_targetInfo.RefreshFonts();
}
