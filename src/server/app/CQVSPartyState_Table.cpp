// The party table "PARTYTABLE": the party's persistent state with the
// client state that must survive a save (tutorial windows shown, the last
// in-game panel, the feedback and conversation logs, the base items' cost
// multipliers) and the quest journal.
#include "server/app/CQVSPartyState.h"

#include <algorithm>

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CServerClientLink.h"
#include "server/app/ServerLog.h"
#include "server/rules/CQVBaseItemTable.h"
#include "server/rules/CQVRules.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelGlxyMap{"GlxyMap"};
// The write methods below spell these same names as plain literals. A label changed on one side
// only no longer matches, and the read then quietly falls back to its default.
constinit const CResGFFLabel kLabelGlxyMapNumPnts{"GlxyMapNumPnts"};
constinit const CResGFFLabel kLabelGlxyMapPlntMsk{"GlxyMapPlntMsk"};
constinit const CResGFFLabel kLabelGlxyMapSelPnt{"GlxyMapSelPnt"};
constinit const CResGFFLabel kLabelPTAISTATE{"PT_AISTATE"};
constinit const CResGFFLabel kLabelPTAVAILNPCS{"PT_AVAIL_NPCS"};
constinit const CResGFFLabel kLabelPTCHEATUSED{"PT_CHEAT_USED"};
constinit const CResGFFLabel kLabelPTCONTROLLEDNPC{"PT_CONTROLLED_NPC"};
constinit const CResGFFLabel kLabelPTCOSTMULTLIST{"PT_COST_MULT_LIST"};
constinit const CResGFFLabel kLabelPTCOSTMULTVALUE{"PT_COST_MULT_VALUE"};
constinit const CResGFFLabel kLabelPTDLGMSGLIST{"PT_DLG_MSG_LIST"};
constinit const CResGFFLabel kLabelPTDLGMSGMSG{"PT_DLG_MSG_MSG"};
constinit const CResGFFLabel kLabelPTDLGMSGSPKR{"PT_DLG_MSG_SPKR"};
constinit const CResGFFLabel kLabelPTFBMSGCOLOR{"PT_FB_MSG_COLOR"};
constinit const CResGFFLabel kLabelPTFBMSGLIST{"PT_FB_MSG_LIST"};
constinit const CResGFFLabel kLabelPTFBMSGMSG{"PT_FB_MSG_MSG"};
constinit const CResGFFLabel kLabelPTFBMSGTYPE{"PT_FB_MSG_TYPE"};
constinit const CResGFFLabel kLabelPTFOLLOWSTATE{"PT_FOLLOWSTATE"};
constinit const CResGFFLabel kLabelPTGOLD{"PT_GOLD"};
constinit const CResGFFLabel kLabelPTISLEADER{"PT_IS_LEADER"};
constinit const CResGFFLabel kLabelPTLASTGUIPNL{"PT_LAST_GUI_PNL"};
constinit const CResGFFLabel kLabelPTMEMBERID{"PT_MEMBER_ID"};
constinit const CResGFFLabel kLabelPTMEMBERS{"PT_MEMBERS"};
constinit const CResGFFLabel kLabelPTNPCAVAIL{"PT_NPC_AVAIL"};
constinit const CResGFFLabel kLabelPTNPCSELECT{"PT_NPC_SELECT"};
constinit const CResGFFLabel kLabelPTNUMMEMBERS{"PT_NUM_MEMBERS"};
// Only read, for tables that lack PT_PLAYEDSECONDS; nothing here writes it.
constinit const CResGFFLabel kLabelPTPLAYEDMINUTES{"PT_PLAYEDMINUTES"};
constinit const CResGFFLabel kLabelPTPLAYEDSECONDS{"PT_PLAYEDSECONDS"};
constinit const CResGFFLabel kLabelPTSOLOMODE{"PT_SOLOMODE"};
constinit const CResGFFLabel kLabelPTTUTWNDSHOWN{"PT_TUT_WND_SHOWN"};
constinit const CResGFFLabel kLabelPTVOSSICCARDS{"PT_VOSSICCARDS"};
constinit const CResGFFLabel kLabelPTVOSSICCOUNT{"PT_VOSSICCOUNT"};
constinit const CResGFFLabel kLabelPTVOSSIDECARD{"PT_VOSSIDECARD"};
constinit const CResGFFLabel kLabelPTVOSSIDELIST{"PT_VOSSIDELIST"};
constinit const CResGFFLabel kLabelPTXPPOOL{"PT_XP_POOL"};

// Every struct of the table's lists has id 0.
constexpr std::uint32_t kListStructId = 0;
// "GlxyMapPlntMsk": the available planets in the low 16 bits, the
// selectable ones in the high 16.
constexpr std::uint32_t kSelectableShift = 16;
// The feedback type a saved line without one gets.
constexpr std::uint32_t kDefaultFeedbackType = 0x10000000;

// The format must hold exactly one %d, as one 32-bit value is passed. __LINE__ and __FILE__ name
// this helper and not the caller, so the text itself has to tell which check gave the warning.
void Warn(const char* format, std::int32_t value)
{
    CExoText text;
    text.Format(format, value);
    ReportServerWarning(__LINE__, __FILE__, text);
}

// Null when there are no rules or they hold no base item table; both users check for it, the write
// giving an empty list and the read doing nothing.
CQVBaseItemTable* BaseItems()
{
    CQVRules* const rules = GetRules();
    return rules != nullptr ? rules->GetBaseItemTable() : nullptr;
}

// The elements of a saved list, read in order.
class ListReader {
public:
    // Keeps a reference to the file, so the reader must not outlive it. A list that cannot be read
    // leaves the size at 0, which makes a missing list look like an empty one to the callers.
    ListReader(const CResGFF& file, const CResGFFStruct& root, CResGFFLabelRef label) : m_file(file)
    {
        if (file.ReadList(m_list, root, label)) {
            m_size = file.GetListSize(m_list);
        }
    }

    std::uint32_t Size() const { return m_size; }
    bool Element(std::uint32_t index, CResGFFStruct& element) const
    {
        // The bound is tested first, so m_list is never used when reading it failed. Callers may
        // therefore ask for any index and take false as "not saved".
        return index < m_size && m_file.GetListItem(element, m_list, index);
    }

private:
    const CResGFF& m_file;
    CResGFFList m_list;
    std::uint32_t m_size = 0;
};

} // namespace

// Collects whether every write of a file succeeded.
class CQVSPartyState::TableWriter {
public:
    // Refers to the caller's file and does not own it; WritePartyTable keeps both on its stack,
    // the file declared first.
    explicit TableWriter(CResGFF& file) : m_file(file) {}

    CResGFF& File() { return m_file; }
    bool Ok() const { return m_ok; }
    // One failure sticks: a later success cannot turn the result true again. The write passed as
    // the argument has already run by then, so the remaining fields are still attempted after a
    // failure.
    void Note(bool written) { m_ok = m_ok && written; }
    void UInt8(const CResGFFStruct& at, std::uint8_t value, const char* label)
    {
        Note(m_file.WriteUInt8(at, value, label));
    }
    void UInt32(const CResGFFStruct& at, std::uint32_t value, const char* label)
    {
        Note(m_file.WriteUInt32(at, value, label));
    }
    void Int32(const CResGFFStruct& at, std::int32_t value, const char* label)
    {
        Note(m_file.WriteInt32(at, value, label));
    }
    void Float(const CResGFFStruct& at, float value, const char* label) { Note(m_file.WriteFloat(at, value, label)); }
    void Text(const CResGFFStruct& at, const CExoText& value, const char* label)
    {
        Note(m_file.WriteText(at, value, label));
    }
    bool List(CResGFFList& list, const CResGFFStruct& at, const char* label)
    {
        const bool written = m_file.WriteList(list, at, label);
        Note(written);
        // The result is returned as well as noted, so that a caller can skip filling a list that
        // was not made. The skipped elements need no note of their own, as the table already
        // counts as failed.
        return written;
    }
    // A new element of the list; false when none could be added.
    bool Element(CResGFFStruct& element, const CResGFFList& list)
    {
        const bool written = m_file.AppendListItem(element, list, kListStructId);
        Note(written);
        return written;
    }

private:
    CResGFF& m_file;
    bool m_ok = true;
};

// Builds the whole table in memory through one TableWriter that the helpers share, and touches the
// disk only in the last statement. The folder is given without a trailing backslash, which is
// added there.
bool CQVSPartyState::WritePartyTable(const CExoText& folder)
{
    CResGFF file;
    CResGFFStruct root;
    if (!file.CreateEmpty(root, CExoText(kPartyTableType))) {
        return false;
    }
    // Has to come before PT_PLAYEDSECONDS is written from m_playedSeconds, or the saved total
    // would miss what this call adds.
    FoldPlayedTime();

    TableWriter out(file);
    out.UInt32(root, m_gold, "PT_GOLD");
    out.Int32(root, m_xpPool, "PT_XP_POOL");
    out.UInt32(root, m_playedSeconds, "PT_PLAYEDSECONDS");
    // -1 stands for the player's own character, any other value for the companion slot being
    // steered; the field is signed for that reason.
    out.Int32(root, m_controlledNpc, "PT_CONTROLLED_NPC");
    out.UInt8(root, static_cast<std::uint8_t>(m_soloMode), "PT_SOLOMODE");
    out.UInt8(root, static_cast<std::uint8_t>(m_cheatUsed), "PT_CHEAT_USED");
    WriteMembers(out, root);
    out.Int32(root, m_aiState, "PT_AISTATE");
    out.Int32(root, m_followState, "PT_FOLLOWSTATE");
    WriteGalaxyMap(out, root);
    WriteCards(out, root);
    WriteGuiState(out, root);
    WriteCostMultipliers(out, root);
    if (m_journal) {
        // The journal writes into the same root struct, and its result counts like any other
        // field: a journal that fails to write keeps the whole table from being saved.
        out.Note(m_journal->SaveToPartyTable(file, root));
    }
    // A table missing any part is not saved, so the previous one stays.
    return out.Ok() && file.SaveToFile(folder + CExoText("\\") + CExoText(kPartyTableName), kPartyTableResourceType);
}

void CQVSPartyState::WriteMembers(TableWriter& out, const CResGFFStruct& root) const
{
    // ReadMembers takes this count together with the length of the list and uses the smaller, so
    // both have to describe the same members.
    out.UInt8(root, static_cast<std::uint8_t>(m_memberCount), "PT_NUM_MEMBERS");
    CResGFFList members;
    if (out.List(members, root, "PT_MEMBERS")) {
        for (std::int32_t index = 0; index < m_memberCount; ++index) {
            CResGFFStruct element;
            if (out.Element(element, members)) {
                out.Int32(element, m_members[index], "PT_MEMBER_ID");
                // The mark is worked out per member from m_leaderSlot. When that slot is not among
                // the members, no element carries the mark, and a later read leaves the leader as
                // Reset set it.
                out.UInt8(element, m_members[index] == m_leaderSlot ? 1 : 0, "PT_IS_LEADER");
            }
        }
    }
    CResGFFList available;
    if (out.List(available, root, "PT_AVAIL_NPCS")) {
        // Every slot gets an element, available or not, because the slot number is not stored:
        // element 3 is slot 3 when read back.
        for (std::int32_t slot = 0; slot < kNpcSlotCount; ++slot) {
            CResGFFStruct element;
            if (out.Element(element, available)) {
                out.UInt8(element, static_cast<std::uint8_t>(m_npcAvailable[slot]), "PT_NPC_AVAIL");
                out.UInt8(element, m_npcSelectable[slot], "PT_NPC_SELECT");
            }
        }
    }
}

void CQVSPartyState::WriteGalaxyMap(TableWriter& out, const CResGFFStruct& root) const
{
    CResGFFStruct map;
    // A struct that could not be made is only noted; the fields below are still tried, but the
    // failed note already prevents the save.
    out.Note(out.File().WriteStruct(map, root, "GlxyMap", kListStructId));
    std::uint32_t mask = 0;
    // Each planet uses two bits, 16 apart, so kPlanetCount may not exceed 16. With planet 0
    // available and selectable and planet 2 only available, the mask is 0x1 + 0x10000 + 0x4 =
    // 0x10005.
    for (std::int32_t planet = 0; planet < kPlanetCount; ++planet) {
        mask |= (m_planetAvailable[planet] != 0 ? 1u : 0u) << planet;
        mask |= (m_planetSelectable[planet] != 0 ? 1u : 0u) << (kSelectableShift + planet);
    }
    // ReadGalaxyMap compares this with its own kPlanetCount and ignores the mask when they differ,
    // since the bits would then stand for other planets.
    out.UInt32(map, kPlanetCount, "GlxyMapNumPnts");
    out.UInt32(map, mask, "GlxyMapPlntMsk");
    out.Int32(map, m_selectedPlanet, "GlxyMapSelPnt");
}

void CQVSPartyState::WriteCards(TableWriter& out, const CResGFFStruct& root) const
{
    // The card counts, then one more element that carries the cheat mark.
    CResGFFList cards;
    if (out.List(cards, root, "PT_VOSSICCARDS")) {
        // The bound is deliberately inclusive: with 18 kinds, elements 0 to 17 hold counts and
        // element 18 the cheat mark. The test on kind below keeps that last pass from reading past
        // the end of m_cardCounts.
        for (std::int32_t kind = 0; kind <= kCardKindCount; ++kind) {
            CResGFFStruct element;
            if (!out.Element(element, cards)) {
                continue;
            }
            if (kind < kCardKindCount) {
                out.Int32(element, m_cardCounts[kind], "PT_VOSSICCOUNT");
            } else {
                // Stored under the count's label but as an 8-bit value, unlike the 32-bit counts
                // before it.
                out.UInt8(element, static_cast<std::uint8_t>(m_cheatUsed), "PT_VOSSICCOUNT");
            }
        }
    }
    CResGFFList sideDeck;
    if (out.List(sideDeck, root, "PT_VOSSIDELIST")) {
        for (const std::int32_t card : m_sideDeck) {
            CResGFFStruct element;
            if (out.Element(element, sideDeck)) {
                // An empty place is written as its -1 and not left out, so the cards after it keep
                // their positions; ReadCards turns it back into -1.
                out.Int32(element, card, "PT_VOSSIDECARD");
            }
        }
    }
}

// Without a client link the fields are still written, with an empty tutorial record, panel 0 and
// two empty lists, so the table keeps the same layout and the save does not fail.
void CQVSPartyState::WriteGuiState(TableWriter& out, const CResGFFStruct& root)
{
    const CServerClientLink* const client = GetServerClientLink();
    const CServerClientLink::TutorialRecord tutorial =
        client != nullptr ? client->GetTutorialWindowsShown() : CServerClientLink::TutorialRecord{};
    out.Note(out.File().WriteBinary(root, tutorial.data(), static_cast<std::uint32_t>(tutorial.size()),
                              "PT_TUT_WND_SHOWN"));
    out.Int32(root, client != nullptr ? client->GetLastGuiPanel() : 0, "PT_LAST_GUI_PNL");
    CResGFFList feedback;
    // The list is made before the client is tested, so it exists in the file even when there is no
    // log to copy.
    if (out.List(feedback, root, "PT_FB_MSG_LIST") && client != nullptr) {
        for (const CServerClientLink::FeedbackLine& line : client->GetFeedbackLog()) {
            CResGFFStruct element;
            if (out.Element(element, feedback)) {
                out.Text(element, line.text, "PT_FB_MSG_MSG");
                out.UInt32(element, line.type, "PT_FB_MSG_TYPE");
                out.UInt8(element, line.color, "PT_FB_MSG_COLOR");
            }
        }
    }
    CResGFFList conversation;
    if (out.List(conversation, root, "PT_DLG_MSG_LIST") && client != nullptr) {
        for (const CServerClientLink::ConversationLine& line : client->GetConversationLog()) {
            CResGFFStruct element;
            if (out.Element(element, conversation)) {
                out.Text(element, line.speaker, "PT_DLG_MSG_SPKR");
                out.Text(element, line.line, "PT_DLG_MSG_MSG");
            }
        }
    }
}

// The multipliers are stored by row position alone, without an item id, so they only fit a base
// item table with the same row order.
void CQVSPartyState::WriteCostMultipliers(TableWriter& out, const CResGFFStruct& root)
{
    CResGFFList costs;
    if (out.List(costs, root, "PT_COST_MULT_LIST")) {
        const CQVBaseItemTable* const baseItems = BaseItems();
        const std::int32_t count = baseItems != nullptr ? baseItems->GetCount() : 0;
        for (std::int32_t index = 0; index < count; ++index) {
            CResGFFStruct element;
            if (out.Element(element, costs)) {
                out.Float(element, baseItems->GetEntry(index)->CostMultiplier, "PT_COST_MULT_VALUE");
            }
        }
    }
}

// Replaces the party's state with the saved one. Fields that are absent get defaults, and slots
// that are out of range are dropped with a warning, so an incomplete table still loads; false
// means only that the file or its root could not be read.
bool CQVSPartyState::ReadPartyTable()
{
    CResGFF file(kPartyTableResourceType, CExoText(kPartyTableType), CResName(kPartyTableName));
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return false;
    }
    // Comes after the file has been opened, so a failed read leaves the present party untouched,
    // and before any field is read, because the helpers below add to the cleared state:
    // ReadMembers appends and ReadGalaxyMap only sets marks.
    Reset();

    bool found = false;
    m_gold = file.ReadUInt32(root, kLabelPTGOLD, found, 0);
    m_xpPool = file.ReadInt32(root, kLabelPTXPPOOL, found, 0);
    m_playedSeconds = file.ReadUInt32(root, kLabelPTPLAYEDSECONDS, found, 0);
    // Tests the found flag of the read just above, so no other read may come between them. A saved
    // value of 0 counts as found and does not fall back to the minutes.
    if (!found) {
        // Older tables kept whole minutes.
        const std::uint64_t seconds = 60ull * file.ReadUInt32(root, kLabelPTPLAYEDMINUTES, found, 0);
        // The product is made in 64 bits and then capped. 71582788 minutes give 4294967280
        // seconds, which still fit; one minute more gives 4294967340, which is stored as
        // 4294967295 instead of wrapping round to 44.
        m_playedSeconds = seconds > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(seconds);
    }
    m_controlledNpc = file.ReadInt32(root, kLabelPTCONTROLLEDNPC, found, -1);
    // -1 is let through first, as it means the player's own character and is no slot. Any other
    // value SlotIndex refuses falls back to -1, since SwitchPlayerCharacter passes m_controlledNpc
    // on as a slot number.
    if (m_controlledNpc != -1 && SlotIndex(m_controlledNpc) < 0) {
        Warn("Party table: controlled companion slot %d dropped", m_controlledNpc);
        m_controlledNpc = -1;
    }
    // With the field absent, the mode held at this point is its own default, so it stays as it is.
    const std::uint8_t solo = file.ReadUInt8(root, kLabelPTSOLOMODE, found, static_cast<std::uint8_t>(m_soloMode));
    if (solo == 0) {
        ClearPartyStealth(0);
    }
    m_soloMode = solo;
    m_cheatUsed = file.ReadUInt8(root, kLabelPTCHEATUSED, found, 0);

    ReadMembers(file, root);
    const ListReader available(file, root, kLabelPTAVAILNPCS);
    // Bounded by both the saved list and the array: extra elements are ignored, and slots beyond a
    // shorter list keep what Reset gave them.
    for (std::uint32_t slot = 0; slot < available.Size() && slot < kNpcSlotCount; ++slot) {
        CResGFFStruct element;
        if (available.Element(slot, element)) {
            m_npcAvailable[slot] = file.ReadUInt8(element, kLabelPTNPCAVAIL, found, 0);
            m_npcSelectable[slot] = file.ReadUInt8(element, kLabelPTNPCSELECT, found, 0);
        }
    }
    m_aiState = file.ReadInt32(root, kLabelPTAISTATE, found, 0);
    m_followState = file.ReadInt32(root, kLabelPTFOLLOWSTATE, found, 0);
    ReadGalaxyMap(file, root);
    ReadCards(file, root);
    ReadGuiState(file, root);
    ReadCostMultipliers(file, root);
    GetQuestJournal().LoadFromPartyTable(file, root);
    return true;
}

// Appends to m_members from the current m_memberCount, so it relies on Reset having run first.
void CQVSPartyState::ReadMembers(const CResGFF& file, const CResGFFStruct& root)
{
    bool found = false;
    std::int32_t count = file.ReadUInt8(root, kLabelPTNUMMEMBERS, found, 0);
    // The cap protects m_members, which the loop below fills without a further bound check.
    if (count > kMaxMembers) {
        Warn("Party table: %d members, only the first two kept", count);
        count = kMaxMembers;
    }
    const ListReader members(file, root, kLabelPTMEMBERS);
    // The count comes from an 8-bit field and is not negative, so the cast is exact. A count of 2
    // with a single saved element reads one member.
    if (static_cast<std::uint32_t>(count) > members.Size()) {
        count = static_cast<std::int32_t>(members.Size());
    }
    for (std::int32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        const bool present = members.Element(static_cast<std::uint32_t>(index), element);
        // An element that cannot be fetched and one without an id both become -1, which is refused
        // below in the same way as a slot out of range.
        const std::int32_t slot = present ? file.ReadInt32(element, kLabelPTMEMBERID, found, -1) : -1;
        if (SlotIndex(slot) < 0) {
            Warn("Party table: member slot %d dropped", slot);
            continue;
        }
        // Only accepted slots move the count on, so a dropped member leaves no gap: if the first
        // of two is refused, the second becomes m_members[0] and the count ends at 1.
        m_members[m_memberCount++] = slot;
        // Read only for a member that was kept, so a dropped slot cannot become the leader. If
        // several elements carry the mark, the last one wins.
        if (file.ReadUInt8(element, kLabelPTISLEADER, found, 0) != 0) {
            m_leaderSlot = slot;
        }
    }
}

void CQVSPartyState::ReadGalaxyMap(const CResGFF& file, const CResGFFStruct& root)
{
    CResGFFStruct map;
    if (!file.ReadStruct(map, root, kLabelGlxyMap)) {
        return;
    }
    bool found = false;
    // Taken before the planet count is compared, so the selection is restored even when the mask
    // is ignored.
    m_selectedPlanet = file.ReadInt32(map, kLabelGlxyMapSelPnt, found, -1);
    if (file.ReadUInt32(map, kLabelGlxyMapNumPnts, found, 0) != kPlanetCount) {
        return;
    }
    const std::uint32_t mask = file.ReadUInt32(map, kLabelGlxyMapPlntMsk, found, 0);
    for (std::int32_t planet = 0; planet < kPlanetCount; ++planet) {
        // The shift binds tighter than the &, so this tests the single bit of the planet. Marks
        // are only set here, never cleared; a 0 bit leaves what Reset gave.
        if ((mask >> planet & 1u) != 0) {
            m_planetAvailable[planet] = 1;
        }
        if ((mask >> (kSelectableShift + planet) & 1u) != 0) {
            m_planetSelectable[planet] = 1;
        }
    }
}

void CQVSPartyState::ReadCards(const CResGFF& file, const CResGFFStruct& root)
{
    bool found = false;
    // The element after the counts carries the cheat mark, which
    // "PT_CHEAT_USED" already gave.
    const ListReader cards(file, root, kLabelPTVOSSICCARDS);
    // Stops before the extra element. Kinds missing from a shorter list keep the count Reset gave
    // them.
    for (std::uint32_t kind = 0; kind < kCardKindCount; ++kind) {
        CResGFFStruct element;
        if (cards.Element(kind, element)) {
            // A count below nothing owns none.
            m_cardCounts[kind] = std::max(file.ReadInt32(element, kLabelPTVOSSICCOUNT, found, 0), 0);
        }
    }
    const ListReader sideDeck(file, root, kLabelPTVOSSIDELIST);
    // Walks the fixed places of the deck and not the list, so a longer saved list cannot run past
    // m_sideDeck.
    for (std::uint32_t index = 0; index < kSideDeckSize; ++index) {
        CResGFFStruct element;
        if (sideDeck.Element(index, element)) {
            // A card outside the 18 side-card types leaves its slot empty.
            const std::int32_t kind = file.ReadInt32(element, kLabelPTVOSSIDECARD, found, 0);
            m_sideDeck[index] = kind >= 0 && kind < kCardKindCount ? kind : -1;
        }
    }
}

// Hands each value to the client link instead of keeping it in the party state, so without a link
// there is nothing to restore.
void CQVSPartyState::ReadGuiState(const CResGFF& file, const CResGFFStruct& root)
{
    CServerClientLink* const client = GetServerClientLink();
    if (client == nullptr) {
        return;
    }
    bool found = false;
    // Starts from the client's present record and gives it back only when the field was found, so
    // a table without one does not wipe the windows already marked as shown.
    CServerClientLink::TutorialRecord tutorial = client->GetTutorialWindowsShown();
    file.ReadBinary(root, tutorial.data(), static_cast<std::uint32_t>(tutorial.size()), kLabelPTTUTWNDSHOWN, found,
                    nullptr);
    if (found) {
        client->SetTutorialWindowsShown(tutorial);
    }
    // The client's current panel is the default, so an absent field sets the same panel again.
    client->SetLastGuiPanel(file.ReadInt32(root, kLabelPTLASTGUIPNL, found, client->GetLastGuiPanel()));

    const ListReader feedback(file, root, kLabelPTFBMSGLIST);
    for (std::uint32_t index = 0; index < feedback.Size(); ++index) {
        CResGFFStruct element;
        if (feedback.Element(index, element)) {
            // The arguments may be evaluated in any order, and all of them write the same found
            // flag. That does no harm, as the flag is not looked at afterwards and each read
            // brings its own default.
            client->AddFeedbackMessage(file.ReadText(element, kLabelPTFBMSGMSG, found, CExoText()),
                                       file.ReadUInt32(element, kLabelPTFBMSGTYPE, found, kDefaultFeedbackType),
                                       file.ReadUInt8(element, kLabelPTFBMSGCOLOR, found, 0));
        }
    }
    const ListReader conversation(file, root, kLabelPTDLGMSGLIST);
    for (std::uint32_t index = 0; index < conversation.Size(); ++index) {
        CResGFFStruct element;
        if (conversation.Element(index, element)) {
            // The text goes first and the speaker second, the reverse of the order in which
            // WriteGuiState saves them.
            client->AddConversationLogLine(file.ReadText(element, kLabelPTDLGMSGMSG, found, CExoText()),
                                           file.ReadText(element, kLabelPTDLGMSGSPKR, found, CExoText()));
        }
    }
}

void CQVSPartyState::ReadCostMultipliers(const CResGFF& file, const CResGFFStruct& root)
{
    CQVBaseItemTable* const baseItems = BaseItems();
    if (baseItems == nullptr) {
        return;
    }
    bool found = false;
    const ListReader costs(file, root, kLabelPTCOSTMULTLIST);
    // Runs over the live table and not the saved list, so every row gets a value: rows past the
    // end of a shorter list go back to 1.0, and extra saved elements are ignored.
    for (std::int32_t index = 0; index < baseItems->GetCount(); ++index) {
        CResGFFStruct element;
        const bool present = costs.Element(static_cast<std::uint32_t>(index), element);
        baseItems->GetEntry(index)->CostMultiplier =
            present ? file.ReadFloat(element, kLabelPTCOSTMULTVALUE, found, 1.0f) : 1.0f;
    }
}
