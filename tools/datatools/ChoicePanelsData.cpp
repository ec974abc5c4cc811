/*
 * Builds the feats and powers pages, writes each as a .gui file and adds the strings for both
 * choices to a talk table. One function, ChoicePage, holds the positions, IDs and captions, so the
 * two pages differ only in their title and in the eight tags handed to it. A change to the page
 * there moves both screens at once.
 */
#include "datatools/ChoicePanelsData.h"

#include <utility>
#include <vector>

#include "datatools/DataFolder.h"

namespace DataTools {

namespace {

constexpr const char* kFont = "dialogfont16x16";

GuiControlLayout Label(const char* tag, std::int32_t id, const GuiExtent& extent, const char* text = "")
{
    return GuiControlLayout{tag, extent, id, {}, {}, {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .text = text})}};
}

GuiControlLayout Button(const char* tag, std::int32_t id, const GuiExtent& extent, const char* text)
{
    return GuiControlLayout{tag,
                            extent,
                            id,
                            {},
                            {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .text = text, .alignment = 18}),
                             GuiBorderField("BORDER", GuiBorderLayout{.innerOffset = 2})}};
}

// The item width is passed apart from the list's extent, so the two must be changed together: both
// lists here keep their items 20 narrower, 420 in 440 and 242 in 262.
GuiControlLayout List(const char* tag, std::int32_t id, const GuiExtent& extent, std::int32_t itemWidth)
{
    GuiControlLayout prototype{"", GuiExtent{0, 0, itemWidth, 16}, {}, {}, {},
                               {GuiTextField("TEXT", GuiTextLayout{.font = kFont})}};
    return GuiControlLayout{tag, extent, id, {}, {}, {GuiProtoItemField(GuiControlType::kLabel, prototype)}};
}

// The callers fill this by position and all members have the same type, so a swapped pair still
// compiles and puts a tag on the wrong control. The order here must match both lists below.
struct PageTags {
    const char* remaining;
    const char* remainingCaption;
    const char* flowList;
    const char* name;
    const char* accept;
    const char* recommended;
    const char* select;
    const char* back;
};

// The page both choices share under their tags. The choices swap accept
// and back: accept ends up at the right.
GuiPanelLayout ChoicePage(const char* title, const PageTags& tags)
{
    // IDs run from 0 to 12 without a repeat. The controls with literal tags, such as "LB_DESC",
    // can be found under the same tag on both pages; the others go by the page's own tags.
    const std::vector<GuiControlLayout> controls = {
        Label("MAIN_TITLE_LBL", 0, {40, 20, 600, 32}, title),
        Label("SUB_TITLE_LBL", 1, {40, 56, 600, 24}),
        Label("REMAINING_BOX_LBL", 2, {560, 110, 240, 90}),
        Label(tags.remaining, 3, {570, 120, 220, 32}),
        Label(tags.remainingCaption, 4, {570, 160, 220, 24}, "Picks left"),
        Label("DESC_LBL", 5, {560, 280, 200, 24}, "Description"),
        List("LB_DESC", 6, {560, 310, 440, 340}, 420),
        List(tags.flowList, 7, {kFlowLeft, kFlowTop, 262, 560}, 242),
        Label(tags.name, 8, {560, 230, 440, 32}),
        Button(tags.back, 9, {40, 690, 200, 44}, "Back"),
        Button(tags.recommended, 10, {300, 690, 200, 44}, "Recommended"),
        Button(tags.select, 11, {540, 690, 200, 44}, "Select"),
        Button(tags.accept, 12, {780, 690, 200, 44}, "Accept"),
    };
    return GuiPanelLayout{GuiExtent{0, 0, 1024, 768}, {}, controls};
}

} // namespace

GuiPanelLayout FeatsLayout()
{
    // The third tag, "LB_FEATS", lands on the tall list at kFlowLeft; the powers page puts
    // "LB_POWERS" on the same spot with the same ID, 7.
    return ChoicePage("Feats", {"STD_REMAINING_SELECTIONS_LBL", "STD_SELECTIONS_REMAINING_LBL", "LB_FEATS", "LBL_NAME",
                                "BTN_ACCEPT", "BTN_RECOMMENDED", "BTN_SELECT", "BTN_BACK"});
}

GuiPanelLayout PowersLayout()
{
    return ChoicePage("Powers", {"REMAINING_SELECTIONS_LBL", "SELECTIONS_REMAINING_LBL", "LB_POWERS", "LBL_POWER",
                                 "ACCEPT_BTN", "RECOMMENDED_BTN", "SELECT_BTN", "BACK_BTN"});
}

void AddChoiceStrings(TlkFileSpec& spec)
{
    namespace S = ChoiceStrings;
    // These are reached by reference number, while the pages carry their own captions, such as
    // "Picks left", as plain text in the layout.
    const std::pair<std::uint32_t, const char*> strings[] = {
        {S::kBonusFeats, "Bonus feats"},
        {S::kAdd, "Add"},
        {S::kRemove, "Remove"},
        {S::kOwnedFeat, "You have this feat already."},
        {S::kGrantedFeat, "Your class gives you this feat."},
        {S::kFeatOutOfReach, "You cannot take this feat yet."},
        {S::kKnownPower, "You know this power already."},
        {S::kPowerOutOfReach, "You cannot learn this power yet."},
        {S::kPlayerOnlyPower, "Only your own character can learn this power."},
        {S::kNoPowerPickLeft, "You have no power picks left."},
        {S::kNoFeatPickLeft, "You have no feat picks left."},
        {S::kPowerPicksLeft, "Choose all your powers first."},
        {S::kFeatPicksLeft, "Choose all your feats first."},
    };
    for (const auto& [reference, text] : strings)
        SetTlkString(spec, reference, text);
}

bool WriteChoiceLayouts(const std::filesystem::path& folder, std::string* error)
{
    // A failed feats file ends the call before the powers page is built; a failed powers file
    // leaves the feats file in place.
    return WriteDataFile(folder / "ftchrgen.gui", BuildGuiLayout(FeatsLayout()), error) &&
           WriteDataFile(folder / "pwrlvlup.gui", BuildGuiLayout(PowersLayout()), error);
}

} // namespace DataTools
