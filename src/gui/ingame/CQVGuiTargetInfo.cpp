/*
 * Runs the box drawn by the current target: its name, a health bar and columns of actions the
 * party leader can take on it. Update rebuilds the action lists, lays out the text and places the
 * box, and the pointer, drawing and action methods then work from what it left behind. The
 * target's kind picks which remembered choice each column shows, so it has to be current before
 * any entry is looked up. HitTest also changes state: it notes the pointer over the box and starts
 * a hold when the pointer leaves, and placement obeys both.
 */
#include "gui/ingame/CQVGuiTargetInfo.h"

#include <algorithm>
#include <cmath>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVCObject.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "platform/DisplayMetrics.h"
#include "render/gui/GUIDraw.h"
#include "render/scene/Camera.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSObject.h"

namespace {

// The fills of the health bar and of the columns' frames by the target's
// standing.
const char* const kPoisonBar = "POISON_BAR";
const char* const kFriendBar = "FRIEND_BAR";
const char* const kEnemyBar = "ENEMY_BAR";
const char* const kFriendFrame = "lbl_miscroll_f";
const char* const kHostileFrame = "lbl_miscroll_h";

// The kind of a hostile creature, and the bash of a door or container:
// both start a fight outside one.
constexpr std::int8_t kHostileKind = 3;
constexpr std::int8_t kDoorKind = 0;
constexpr std::uint32_t kBashAction = 1013;
// The clip rectangle of the box fills nothing.
const Vector kClearClip{-1.0f, -1.0f, -1.0f};

// A null creature yields null, so callers need only the one test on the result.
CQVSCreature* ServerCreatureOf(CQVCCreature* creature)
{
    return creature != nullptr ? creature->GetServerCreature() : nullptr;
}

std::int32_t BottomOf(const CQVGuiExtent& extent)
{
    return extent.top + extent.height;
}

void PlaceAt(CQVGuiControl& control, std::int32_t top)
{
    CQVGuiExtent extent = control.GetExtent();
    extent.top = top;
    control.SetExtent(extent);
}

} // namespace

CQVGuiTargetInfo::CQVGuiTargetInfo()
{
    // One remembered action per target kind and column, so a choice made for one kind is still
    // there after targets of another kind have been selected.
    for (auto& kind : m_remembered)
        kind.fill(kNoRememberedAction);
}

// Needs the HUD's layout loaded into the controls first: the gaps kept for every later layout are
// measured from the extents that binding gives them.
void CQVGuiTargetInfo::Bind(CQVGuiMainInterface& hud)
{
    m_owner = &hud;
    for (std::size_t column = 0; column < kColumns; ++column)
        m_columns[column].Bind(hud, static_cast<std::int32_t>(column), true);
    hud.BindControl(&m_name, CExoText("LBL_NAME"), false);
    hud.BindControl(&m_nameBackground, CExoText("LBL_NAMEBG"), false);
    hud.BindControl(&m_healthBackground, CExoText("LBL_HEALTHBG"), false);
    hud.BindControl(&m_health, CExoText("PB_HEALTH"), false);

    const CQVGuiExtent name = m_name.GetExtent();
    // Distance from the name's bottom edge down to a control, held to 0..255 to fit the byte it is
    // stored in. A name ending at 40 with a control at 44 gives 4; a control that overlaps the
    // name gives 0 instead of wrapping round.
    const auto gap = [&](const CQVGuiControl& below) {
        return static_cast<std::uint8_t>(std::clamp(below.GetExtent().top - BottomOf(name), 0, 255));
    };
    // Placement reads this width and never changes it; only the box's height varies with its
    // contents.
    m_box.width = name.width;
    m_healthGap = gap(m_health);
    m_columnGap = gap(m_columns[0].GetMainButton());
    // Has to follow both gap measurements, since it moves the very controls they were taken from.
    LayoutNameAndHealth(CExoText());
    int width = 0;
    int height = 0;
    if (Zel::GetGameScreenSize(&width, &height) == 1) {
        // The name grows one unit upward with its bottom edge unmoved. The raised top lasts,
        // because later layouts rewrite only the height.
        CQVGuiExtent extent = m_name.GetExtent();
        extent.top -= 1;
        extent.height += 1;
        m_name.SetExtent(extent);
    }
}

// Fits the name to its text and moves everything beneath it by the same amount, keeping the gaps
// measured in Bind. Running it again with the same text moves nothing.
void CQVGuiTargetInfo::LayoutNameAndHealth(const CExoText& text)
{
    // The text is set before the height is read, as the measurement below depends on it.
    m_name.GetText().GetStyle().SetText(text);
    CQVGuiExtent name = m_name.GetExtent();
    // An empty name still takes its line, so that the box keeps its shape.
    name.height = std::max(m_name.GetText().GetHeight(), m_name.GetText().GetLineHeight());
    m_name.SetExtent(name);
    m_nameBackground.SetExtent(name);
    const std::int32_t healthTop = BottomOf(name) + m_healthGap;
    PlaceAt(m_health, healthTop);
    PlaceAt(m_healthBackground, healthTop);
    // The first column's main button is the reference, and the one shift goes to every column so
    // they stay aligned. With the name now ending at 40, a gap of 6 and the button at 31, the
    // shift is 40 + 6 - 31 = 15.
    const std::int32_t shift = BottomOf(name) + m_columnGap - m_columns[0].GetMainButton().GetExtent().top;
    for (CQVGuiActionColumn& column : m_columns)
        column.Move(0, shift);
}

// Refreshes everything the box shows for this leader and target. Without a client, leader or
// target the lists end up empty and the columns are blanked, yet the name and health are still
// laid out.
void CQVGuiTargetInfo::Update(CQVCCreature* leader, bool leaderUnable, CQVCObject* target)
{
    CClientExoApp* const client =
        m_owner != nullptr && m_owner->GetDirector() != nullptr ? m_owner->GetDirector()->GetClient() : nullptr;
    // Set ahead of the loop because GetShownEntry finds the remembered choice through it; a stale
    // kind would show the choice made for another sort of target.
    TargetKind = static_cast<std::int8_t>(CQVCObject::GetActionTargetKind(leader, target));
    for (std::size_t column = 0; column < kColumns; ++column) {
        std::vector<CQVCActionMenuEntry>& list = m_lists[column];
        for (CQVCActionMenuEntry& entry : list)
            entry.Clear();
        list.clear();
        if (client != nullptr && leader != nullptr && target != nullptr)
            CQVCObject::GetTargetActions(*client, leader, target, static_cast<std::int32_t>(column), list);
        // Points to an entry found in the list just rebuilt, so it must not be kept past the next
        // update.
        const CQVCActionMenuEntry* const shown = GetShownEntry(column);
        if (shown == nullptr) {
            m_columns[column].SetEmpty(true, false);
            continue;
        }
        const bool usable = (shown->flags & CQVCActionMenuEntry::kUsable) != 0 && !leaderUnable;
        m_columns[column].ShowEntry(*shown, list.size(), usable);
    }
    // Comes before PlaceBox, which takes the box's height from the controls laid out here.
    UpdateNameAndHealth(target);
    if (target == nullptr) {
        Flags = static_cast<std::uint8_t>(Flags & ~kShown);
        return;
    }
    Flags = static_cast<std::uint8_t>(Flags | kShown);
    PlaceBox(target);
}

// Picks the line of text by priority: a refusal still running, then the label of the highlighted
// column's action, then the object's own name. Without a server object the text is empty and the
// health bar keeps its last values.
void CQVGuiTargetInfo::UpdateNameAndHealth(CQVCObject* target)
{
    CQVGuiDirector* const director = m_owner != nullptr ? m_owner->GetDirector() : nullptr;
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    CGameObject* const server = target != nullptr ? target->GetServerObject() : nullptr;
    CQVSObject* const serverObject = server != nullptr ? server->AsServerObject() : nullptr;
    CExoText text;
    if (serverObject != nullptr) {
        // CurrentColumn is range-checked before it indexes anything, and counts only while that
        // column is highlighted.
        const CQVCActionMenuEntry* const focused =
            CurrentColumn >= 0 && static_cast<std::size_t>(CurrentColumn) < kColumns &&
                    m_columns[static_cast<std::size_t>(CurrentColumn)].IsHighlighted()
                ? GetShownEntry(static_cast<std::size_t>(CurrentColumn))
                : nullptr;
        if (RefusalSeconds > 0.0f && director != nullptr) {
            text = director->GetTalkTableText(RefusalStrRef);
        } else if (focused != nullptr) {
            text = CQVGuiMainInterface::FormatActionLabel(*focused);
        } else if (client != nullptr) {
            client->GetObjectDisplayName(target->GetId(), text);
        }
        m_health.SetMaxValue(serverObject->GetHitPointsMax(1));
        m_health.SetCurrentValue(serverObject->GetHitPointsLeft(0));
    }
    LayoutNameAndHealth(text);
    m_name.GetText().GetStyle().SetAlpha(1.0f);
}

void CQVGuiTargetInfo::PlaceBox(CQVCObject* target)
{
    // Step 3: where the object stands on the screen: its top, so that the
    // box above it leaves the object itself to the pointer.
    CQVGuiDirector* const director = m_owner != nullptr ? m_owner->GetDirector() : nullptr;
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    CQVCModule* const module = client != nullptr ? client->GetCore()->loadedModule : nullptr;
    Camera* const camera = module != nullptr ? module->GetCamera() : nullptr;
    // Stays at this value when there is no module or camera, and PlaceBoxAt then leaves the box
    // where it was, apart from holding it to the bounds.
    std::int32_t visible = CQVCObject::kScreenNotVisible;
    Vector point;
    if (camera != nullptr && director != nullptr) {
        const CQVCScreenProjection projection(*camera, director->GetScreenHeight());
        visible = target->GetScreenTopPosition(projection, point);
    }
    PlaceBoxAt(visible, point);
}

void CQVGuiTargetInfo::PlaceBoxAt(std::int32_t visible, const Vector& point)
{
    // Step 1: the box ends under the health bar, or under the columns when
    // any has an action.
    const CQVGuiActionColumn& first = m_columns[0];
    // The first column stands for all of them, since they move together. The lower of its button
    // and its down expander decides, so neither is cut off by the clip rectangle.
    const std::int32_t height = HasActions() ? std::max(BottomOf(first.GetMainButton().GetExtent()),
                                                        BottomOf(first.GetDownExpander().GetExtent()))
                                             : BottomOf(m_health.GetExtent());
    // Step 2: under the finger, or just after it, the box keeps its bottom.
    if ((Flags & kPointerOver) != 0 || HoldSeconds > 0.0f) {
        // The old height is needed here, so the top is worked out before the height is replaced. A
        // box at 100 and 80 high that grows to 120 moves to 60, and its bottom stays at 180. This
        // path also skips the bounds check at the end.
        m_box.top = m_box.top + m_box.height - height;
        m_box.height = height;
        return;
    }
    m_box.height = height;

    CQVGuiDirector* const director = m_owner != nullptr ? m_owner->GetDirector() : nullptr;
    // A point far off the screen is held where the arithmetic stays sound.
    const auto pixel = [](float value) {
        // Converting a float that is infinite, not a number or too large for the integer is
        // undefined in C++, hence the test and the clamp before the cast.
        return std::isfinite(value) ? static_cast<std::int32_t>(std::clamp(value, -1.0e6f, 1.0e6f)) : 0;
    };
    const std::int32_t sx = pixel(point.x);
    const std::int32_t sy = pixel(point.y);
    const std::int32_t left = m_bounds.left;
    const std::int32_t right = m_bounds.left + m_bounds.width;
    const std::int32_t top = m_bounds.top;
    const std::int32_t bottom = BottomOf(m_bounds);
    const std::int32_t w = m_box.width;
    const std::int32_t h = m_box.height;
    const std::int32_t half = w / 2;
    const std::int32_t guiWidth = director != nullptr ? director->GetScreenWidth() : 0;
    const std::int32_t guiHeight = director != nullptr ? director->GetScreenHeight() : 0;

    // With bounds from 0 to 800 and a box 200 wide, a point at 60 gives left 0, one at 400 gives
    // 300 and one at 750 gives 600.
    if (visible == CQVCObject::kScreenInFront) {
        // Step 5: centred over the point, 32 above it, within the bounds.
        if (sx - half < left)
            m_box.left = left;
        else if (sx + half > right)
            m_box.left = right - w;
        else
            m_box.left = sx - half;
        // A point too near the top edge leaves no room above it, so the box goes to the top. Where
        // the box is taller than the room above the point, the last branch gives a top outside the
        // bounds, which step 7 corrects.
        if (sy < top + kPointMargin)
            m_box.top = top;
        else if (sy > bottom - kPointMargin)
            m_box.top = bottom - kPointMargin - h;
        else
            m_box.top = sy - kPointMargin - h;
    } else if (visible == CQVCObject::kScreenBehind) {
        // Step 6: behind the camera the point is mirrored.
        m_box.left = sx >= guiWidth / 2 ? left : right - w;
        if (sy < top + kPointMargin)
            m_box.top = bottom - kPointMargin - h;
        else if (sy > bottom - kPointMargin)
            m_box.top = top;
        else if (sy < guiHeight / 2)
            m_box.top = guiHeight - (sy + kPointMargin + h);
        else
            m_box.top = sy - kPointMargin - h;
    }
    // Step 7 (a box not seen keeps its place, held to the bounds).
    m_box.left = std::max(left, std::min(m_box.left, right - w));
    // The outer max wins when the box is larger than the bounds, so its top left corner stays
    // inside and the overflow goes right and down.
    m_box.top = std::max(top, std::min(m_box.top, bottom - h));
}

// Both timers count down in seconds and rest at exactly -1, which is why an equality test can tell
// an idle one. With 0.02 left, a step of 0.03 gives -0.01 and the timer is parked at -1.
void CQVGuiTargetInfo::AdvanceTimers(float timeStep)
{
    for (float* const timer : {&HoldSeconds, &RefusalSeconds}) {
        if (*timer == -1.0f)
            continue;
        *timer -= timeStep;
        if (*timer <= 0.0f)
            *timer = -1.0f;
    }
}

CQVGuiControl* CQVGuiTargetInfo::HitTest(std::int32_t x, std::int32_t y)
{
    if (!IsShown())
        return nullptr;
    // The controls' extents are relative to the box, so the point is moved into the box's own
    // space first.
    const std::int32_t localX = x - m_box.left;
    const std::int32_t localY = y - m_box.top;
    CQVGuiControl* hit = m_name.HitTest(localX, localY);
    if (hit == nullptr)
        hit = m_health.HitTest(localX, localY);
    // Columns are tried only when some list has an entry, matching the height PlaceBoxAt gives the
    // box; without actions they lie below its end.
    for (std::size_t column = 0; hit == nullptr && HasActions() && column < kColumns; ++column)
        hit = m_columns[column].HitTest(localX, localY);
    if (hit != nullptr) {
        Flags = static_cast<std::uint8_t>(Flags | kPointerOver);
        return hit;
    }
    // The hold starts only on the step from over to off. Later misses find the flag already
    // cleared and cannot prolong it, so the box is free to follow its target once the time runs
    // out.
    if ((Flags & kPointerOver) != 0)
        HoldSeconds = kHoldSeconds;
    Flags = static_cast<std::uint8_t>(Flags & ~kPointerOver);
    return nullptr;
}

void CQVGuiTargetInfo::Draw(float timeStep, std::int32_t originX, std::int32_t originY)
{
    if (!IsShown() || m_box.width < 1 || m_box.height < 1)
        return;
    BeginGUIDraw();
    // The pop belongs inside this branch, as a push that failed has left nothing to remove. The
    // backgrounds are drawn first so that the name and health bar lie on top.
    if (PushGUIClipRect(originX + m_box.left, originY + m_box.top, m_box.width, m_box.height, kClearClip, false,
                        1.0f)) {
        m_healthBackground.Draw(timeStep);
        m_nameBackground.Draw(timeStep);
        m_name.Draw(timeStep);
        m_health.Draw(timeStep);
        for (CQVGuiActionColumn& column : m_columns)
            column.Draw(timeStep);
        PopGUIClipRect();
    }
    EndGUIDraw();
}

// Carries out the entry the column shows, or starts showing the reason it is refused. It gives up
// silently when the column, client, leader or the entry's target object cannot be found.
void CQVGuiTargetInfo::ExecuteAction(std::int32_t column)
{
    if (column < 0 || static_cast<std::size_t>(column) >= kColumns || m_owner == nullptr)
        return;
    CQVGuiDirector* const director = m_owner->GetDirector();
    CClientExoApp* const client = director != nullptr ? director->GetClient() : nullptr;
    const CQVCActionMenuEntry* const shown = GetShownEntry(static_cast<std::size_t>(column));
    if (client == nullptr || shown == nullptr)
        return;
    // Step 1: the leader, the entry and the object it acts on.
    CQVCCreature* const leader = m_owner->GetPartyLeader();
    // The object is looked up afresh from the entry's id, so a target that has gone since the last
    // update ends the call here.
    CGameObject* const object = client->GetGameObject(shown->target);
    CQVCObject* const target = object != nullptr ? object->AsClientObject() : nullptr;
    if (leader == nullptr || target == nullptr)
        return;
    // Copied so that the steps below do not depend on the lists staying unchanged while the
    // callback and the other calls run.
    const CQVCActionMenuEntry entry = *shown;
    // Step 2: a refusal shows its reason.
    if ((entry.flags & CQVCActionMenuEntry::kUsable) == 0 || entry.callback == nullptr) {
        CQVGuiMainInterface::ApplyRefusal(entry, RefusalStrRef, RefusalSeconds);
        director->PlayGuiSound(CQVGuiMainInterface::kRefusedSound);
        return;
    }
    // Step 3.
    const bool inCombatMode = leader->GetCombatMode() != 0;
    bool enterCombat = false;
    if (inCombatMode) {
        if (CQVGuiInGameDirector* const inGame = client->GetInGameGuiDirector();
            inGame != nullptr && client->IsPlayerPaused())
            inGame->SetPauseState(1, CQVGuiMainInterface::kActionPauseReason);
    } else {
        // Decided before the callback runs, so that a fight the callback itself starts cannot
        // alter the answer. Only a hostile target sets it; bashing a door resets the HUD message
        // without it.
        enterCombat = !client->IsInCombat() && TargetKind == kHostileKind;
        leader->ClearServerCombatQueue();
        if (TargetKind == kHostileKind || (TargetKind == kDoorKind && entry.actionId == kBashAction))
            m_owner->ResetHudMessage();
    }
    // Step 4.
    director->PlayGuiSound(CQVGuiMainInterface::kActionSound);
    (target->*entry.callback)(*client, entry.actionId, leader);
    m_columns[static_cast<std::size_t>(column)].Flash();
    // Step 5.
    if (!inCombatMode) {
        if (enterCombat)
            leader->SetCombatMode(true);
        if (CQVSCreature* const server = ServerCreatureOf(leader))
            server->ClearActionQueue(0);
    }
}

// Steps the column to another of its entries and stores the choice for the current target kind.
// Nothing happens without a valid kind, and the sound plays only when CycleEntry returns true.
void CQVGuiTargetInfo::CycleAction(std::int32_t column)
{
    if (column < 0 || static_cast<std::size_t>(column) >= kColumns)
        return;
    std::uint32_t* const slot = RememberedSlot(static_cast<std::size_t>(column));
    if (slot == nullptr)
        return;
    if (CQVGuiMainInterface::CycleEntry(m_lists[static_cast<std::size_t>(column)], *slot) && m_owner != nullptr &&
        m_owner->GetDirector() != nullptr)
        m_owner->GetDirector()->PlayGuiSound(CQVGuiMainInterface::kCycleSound);
}

// Writes the choice for the kind of the current target, and is ignored when that kind has no slot.
void CQVGuiTargetInfo::RememberAction(std::int32_t column, std::uint32_t action)
{
    if (column < 0 || static_cast<std::size_t>(column) >= kColumns)
        return;
    if (std::uint32_t* const slot = RememberedSlot(static_cast<std::size_t>(column)))
        *slot = action;
}

void CQVGuiTargetInfo::SetBarStyle(bool friendly, bool poisoned)
{
    // Poison outranks standing for the bar alone. A poisoned friend gets the poison fill, while
    // the column frames still show a friend.
    const char* const bar = poisoned ? kPoisonBar : friendly ? kFriendBar : kEnemyBar;
    m_health.GetFill().GetStyle().SetFill(CResName(bar), false);
    for (CQVGuiActionColumn& column : m_columns)
        column.SetFrameFill(CResName(friendly ? kFriendFrame : kHostileFrame));
}

bool CQVGuiTargetInfo::HoldsNameControl(const CQVGuiControl* control) const
{
    return control != nullptr && (control == &m_name || control == &m_nameBackground ||
                                  control == &m_healthBackground || control == &m_health);
}

bool CQVGuiTargetInfo::HoldsColumnControl(const CQVGuiControl* control) const
{
    return std::any_of(m_columns.begin(), m_columns.end(),
                       [control](const CQVGuiActionColumn& column) { return column.Holds(control); });
}

void CQVGuiTargetInfo::RefreshFonts()
{
    m_name.RefreshFont();
    m_nameBackground.RefreshFont();
    m_healthBackground.RefreshFont();
}

bool CQVGuiTargetInfo::HasActions() const
{
    return std::any_of(m_lists.begin(), m_lists.end(),
                       [](const std::vector<CQVCActionMenuEntry>& list) { return !list.empty(); });
}

// The entry to show for the column, chosen from its list by the remembered action. A target kind
// without a slot is looked up as though nothing had been remembered.
const CQVCActionMenuEntry* CQVGuiTargetInfo::GetShownEntry(std::size_t column) const
{
    if (column >= kColumns)
        return nullptr;
    const std::uint32_t* const slot = RememberedSlot(column);
    return CQVGuiMainInterface::FindShownEntry(m_lists[column], slot != nullptr ? *slot : kNoRememberedAction);
}

// Reads the choice for any kind, not just the current target's; an index out of range reads as no
// choice.
std::uint32_t CQVGuiTargetInfo::GetRememberedAction(std::size_t kind, std::size_t column) const
{
    return kind < kTargetKinds && column < kColumns ? m_remembered[kind][column] : kNoRememberedAction;
}

std::uint32_t* CQVGuiTargetInfo::RememberedSlot(std::size_t column)
{
    // Only the four kinds have choices: no target (-1) and the first
    // update's 255 have none.
    if (TargetKind < 0 || static_cast<std::size_t>(TargetKind) >= kTargetKinds || column >= kColumns)
        return nullptr;
    return &m_remembered[static_cast<std::size_t>(TargetKind)][column];
}

const std::uint32_t* CQVGuiTargetInfo::RememberedSlot(std::size_t column) const
{
    // The cast is sound because the other overload only checks ranges and returns an address,
    // writing nothing itself; the const return type then keeps callers from writing through it.
    return const_cast<CQVGuiTargetInfo*>(this)->RememberedSlot(column);
}
