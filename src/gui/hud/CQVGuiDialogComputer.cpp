/*
 * Runs a terminal's conversation inside a single panel. ShowEntry empties the reply list and shows
 * the text, SetReplies fills the list, and Update polls it for a choice and hands that to
 * SelectReply. ShowEntry and SetReplies both refresh the skill ranks and tool counts, so the
 * labels keep up with changes made between lines. SetComputerType picks the background from a
 * table, independently of that cycle.
 */
#include "gui/hud/CQVGuiDialogComputer.h"

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "exobase/CExoArray.h"
#include "gui/CQVGuiDirector.h"
#include "platform/DisplayMetrics.h"
#include "resources/C2DA.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSkillEntry.h"

namespace {

const Vector kComputerReplyColour{0.67f, 0.56f, 0.87f};
constexpr float kStaticBorderAlpha = 0.4f;
// The touch list's scroll bar offsets, its extra width and the row gap.
constexpr std::int32_t kScrollBarX = 7;
constexpr std::int32_t kScrollBarY = 5;
constexpr std::int32_t kScrollBarExtraWidth = 10;
constexpr std::int32_t kRowGap = 1;
// The stick's text steps and the list's own up and down.
constexpr std::int32_t kTextUp = 57;
constexpr std::int32_t kTextDown = 58;

struct GroupTags {
    const char* name;
    const char* icon;
    const char* value;
};

// Indexed by Group, so the rows must stay in the order of that enum.
constexpr std::array<GroupTags, CQVGuiDialogComputer::kGroups> kGroupTags = {{
    {"LBL_COMP_SKILL", "LBL_COMP_SKILL_ICON", "LBL_COMP_SKILL_VAL"},
    {"LBL_REP_SKILL", "LBL_REP_SKILL_ICON", "LBL_REP_SKILL_VAL"},
    {"LBL_COMP_SPIKES", "LBL_COMP_SPIKES_ICON", "LBL_COMP_SPIKES_VAL"},
    {"LBL_REP_UNITS", "LBL_REP_UNITS_ICON", "LBL_REP_UNITS_VAL"},
}};

CExoText Decimal(std::int64_t value)
{
    CExoText text;
    // std::int64_t is long on some platforms and long long on others; the cast makes the argument
    // match %lld on both.
    text.Format("%lld", static_cast<long long>(value));
    return text;
}

} // namespace

CQVGuiDialogComputer::CQVGuiDialogComputer(CQVGuiDirector* director) : CQVGuiDialog(director)
{
    m_replyColour = kComputerReplyColour;
    m_loop = std::make_unique<CExoSoundSource>(CResName(kLoopSound));
    m_loop->SetLooping(true);
    m_loop->SetVolume(kLoopVolume);

    LoadLayout(CExoText(kLayoutName));
    BindControl(&m_messageList, CExoText("LB_MESSAGE"), false);
    BindControl(&m_replies, CExoText("LB_REPLIES"), false);
    BindControl(&m_obscure, CExoText("LBL_OBSCURE"), false);
    for (std::size_t index = 0; index < m_statics.size(); ++index) {
        CExoText tag;
        // The tags count from 1 and the array from 0, which gives LBL_STATIC1 to LBL_STATIC4.
        tag.Format("LBL_STATIC%d", static_cast<int>(index + 1));
        BindControl(&m_statics[index], tag, false);
        m_statics[index].GetBorder().GetStyle().SetAlpha(kStaticBorderAlpha);
    }
    for (std::size_t group = 0; group < kGroups; ++group) {
        BindControl(&m_names[group], CExoText(kGroupTags[group].name), false);
        BindControl(&m_icons[group], CExoText(kGroupTags[group].icon), false);
        BindControl(&m_values[group], CExoText(kGroupTags[group].value), false);
    }
    AddFlags(CQVGuiPanelFlags::kPositioned);
    ReleaseLayout();
    AddControl(&m_obscure);
    for (CQVGuiLabel& label : m_statics)
        AddControl(&label);
    AddControl(&m_messageList);
    AddControl(&m_replies);
    for (std::size_t group = 0; group < kGroups; ++group) {
        AddControl(&m_icons[group]);
        AddControl(&m_names[group]);
        AddControl(&m_values[group]);
    }

    // Only the two skill groups take their name and icon from the rules. The spike and repair unit
    // groups keep what the layout gave them, and so does a skill that has no entry.
    const std::pair<Group, std::uint32_t> skills[] = {{kComputerSkillGroup, kComputerSkill},
                                                      {kRepairSkillGroup, kRepairSkill}};
    for (const auto& [group, skill] : skills) {
        const CQVSkillEntry* const entry = FindSkillEntry(skill);
        if (entry == nullptr)
            continue;
        m_names[group].GetText().GetStyle().SetStrRef(entry->name);
        m_icons[group].GetBorder().GetStyle().SetFill(CResName(entry->icon.GetChars()), false);
        m_icons[group].GetBorder().SetExtent(m_icons[group].GetBorder().GetExtent());
    }

    // The border is taken off both sides, so that a row fits between them: an inner width of 800
    // with a border of 4 leaves 792.
    const std::int32_t border = m_replies.GetFrame().GetStyle().GetDimension();
    StyleReplyLabels(m_replies.GetInnerExtent().width - 2 * border);
    // Even without replies this call gives the touch list its extent and adds it to the panel.
    SetTouchReplies(0, nullptr);
    m_touchList.SetImages(nullptr, "ipho_cscrollbar", "ipho_cresup", "ipho_cresdown");
    m_touchList.scrollBarX = kScrollBarX;
    m_touchList.scrollBarY = kScrollBarY;
    m_touchList.scrollBarExtraWidth = kScrollBarExtraWidth;
    m_touchList.rowGap = kRowGap;
}

// Covers a panel that is destroyed while still up, when OnDeactivate has not stopped the loop.
CQVGuiDialogComputer::~CQVGuiDialogComputer()
{
    m_loop->Stop();
}

void CQVGuiDialogComputer::SetComputerType(std::int32_t style)
{
    C2DA table(CResName(kStylesTable), false);
    if (!table.LoadTable() || table.GetRowCount() <= 0)
        return;
    // Row 0 is sure to exist here, as a table without rows has already returned. A negative style
    // falls back to it too.
    if (style < 0 || style >= table.GetRowCount())
        style = 0;
    SetBackgroundIndex(static_cast<std::uint8_t>(style));
    CExoText background;
    table.GetString(style, CExoText(kBackgroundColumn), background);
    SetBackground(CResName(background.GetChars()));
}

CExoText CQVGuiDialogComputer::GetBackgroundName()
{
    int width = 0;
    int height = 0;
    // The call reports both sizes, but only the height goes into the resolution name.
    Zel::GetGameScreenSize(&width, &height);
    return GetResolutionName(height) + CExoText("comp") + Decimal(GetBackgroundIndex());
}

// Replaces the whole list. Null texts give an empty list whatever the count, which is how the
// other methods clear it. The count is not limited here, so a caller must pass no more than texts
// holds.
void CQVGuiDialogComputer::SetTouchReplies(std::int32_t count, const CExoText* texts)
{
    CExoArray<CExoText> rows;
    for (std::int32_t row = 0; texts != nullptr && row < count; ++row)
        rows.Add(texts[row]);
    m_touchList.SetReplies(rows);
    m_touchList.SetExtent({kRepliesLeft, kRepliesTop, kRepliesWidth, kRepliesHeight});
    AddControl(&m_touchList);
}

void CQVGuiDialogComputer::RefreshToolCounts()
{
    CClientExoApp* const client = m_director != nullptr ? m_director->GetClient() : nullptr;
    // A null at any step from the director to the leader's server creature ends the refresh before
    // a label is touched. The skill ranks are then read from the client creature, the items from
    // the server one.
    CQVCCreature* const leader = client != nullptr ? client->GetCreatureById(client->GetCore()->party.GetMemberId(0))
                                                   : nullptr;
    CQVSCreature* const creature = leader != nullptr ? leader->GetServerCreature() : nullptr;
    if (creature == nullptr)
        return;
    const CQVItemRepository& items = creature->GetItemRepository(1);
    // These add up stack sizes and do not count items: spike stacks of 3 and 2 show as 5. Empty
    // positions in the repository are skipped.
    std::int64_t spikes = 0;
    std::int64_t parts = 0;
    for (std::int32_t position = 0; position < items.GetCount(); ++position) {
        const CQVSItem* const item = items.GetItemAt(position);
        if (item == nullptr)
            continue;
        // A stack below one counts as none.
        const std::int64_t size = item->stackSize > 0 ? item->stackSize : 0;
        if (item->tag == CExoText(kSpikeTag))
            spikes += size;
        else if (item->tag == CExoText(kRepairPartTag))
            parts += size;
    }
    m_values[kComputerSkillGroup].GetText().GetStyle().SetText(Decimal(leader->GetStats().GetSkillRank(kComputerSkill)));
    m_values[kRepairSkillGroup].GetText().GetStyle().SetText(Decimal(leader->GetStats().GetSkillRank(kRepairSkill)));
    m_values[kSpikesGroup].GetText().GetStyle().SetText(Decimal(spikes));
    m_values[kRepairUnitsGroup].GetText().GetStyle().SetText(Decimal(parts));
}

void CQVGuiDialogComputer::ShowEntry(const CExoText& text)
{
    // The old replies go first, so that none of them can be chosen while the new text is up.
    SetTouchReplies(0, nullptr);
    RefreshToolCounts();
    CQVGuiDialog::ShowEntry(text);
    // m_entryLabel shows the text in this list's place. For an empty text both end up hidden.
    m_messageList.SetVisible(false);
    if (text.IsEmpty()) {
        m_entryLabel.SetVisible(false);
        return;
    }
    // The terminal's text keeps its line breaks, from the left.
    m_entryLabel.SetLineFeedsAsSpaces(false);
    m_entryLabel.SetText(text);
    m_entryLabel.centred = false;
    m_entryLabel.SetBackgroundImage(nullptr);
    // Centred in the panel: a width of 1024 gives (1024 - 860) / 2 = 82, the same left edge as the
    // reply list.
    m_entryLabel.SetExtent({(GetExtent().width - kEntryWidth) / 2, kEntryTop, kEntryWidth, kEntryHeight});
    m_entryLabel.SetVisible(true);
    AddControl(&m_entryLabel);
}

void CQVGuiDialogComputer::SetReplies(std::int32_t count, const CExoText* texts, const std::int32_t* indices,
                                      std::int32_t secondCount, std::int32_t show)
{
    // Keeps the touch rows within 0 to kMaxReplies, so a negative count gives an empty list; the
    // base class gets the count unclamped.
    SetTouchReplies(std::clamp(count, 0, kMaxReplies), texts);
    CQVGuiDialog::SetReplies(count, texts, indices, secondCount, show);
    RefreshToolCounts();
}

void CQVGuiDialogComputer::Update(float timeStep)
{
    (void)timeStep;
    // A negative row means that no reply has been chosen, which ends the update.
    const std::int32_t row = m_touchList.TakeChosenReply();
    if (row < 0)
        return;
    // Cleared before SelectReply, because clearing afterwards would wipe any replies that are set
    // during that call.
    SetTouchReplies(0, nullptr);
    SelectReply(row);
}

void CQVGuiDialogComputer::HandleInputEvent(std::int32_t event, bool pressed)
{
    // The two text steps reach the message list on a press only, turned into its own up and down.
    // The original event, press or release, then still goes on to the touch list and the base
    // class.
    if (pressed && event == kTextUp)
        m_messageList.HandleInputEvent(GuiEvent::kUp, true);
    else if (pressed && event == kTextDown)
        m_messageList.HandleInputEvent(GuiEvent::kDown, true);
    m_touchList.HandleInputEvent(event, pressed);
    CQVGuiDialog::HandleInputEvent(event, pressed);
}

void CQVGuiDialogComputer::OnActivate()
{
    GetBorder().GetStyle().SetFill(CResName(kPanelFill), false);
    // The sound was set to loop in the constructor, so it plays on until something calls Stop.
    m_loop->Play();
    CQVGuiDialog::OnActivate();
}

void CQVGuiDialogComputer::OnDeactivate()
{
    m_loop->Stop();
    CQVGuiDialog::OnDeactivate();
}
