/*
 * Message box and screen fade fixtures are made here in three forms: panel layouts written as
 * files, strings put into a caller's talk table, and rows set in a caller's rule tables. The
 * layouts refer to their captions by number only, so AddMessageBoxStrings has to fill the talk
 * table that is used with them. The Add functions change the object passed in, while the Write
 * functions build a fresh layout on each call and hand any error back.
 */
#include "datatools/GuiMessageBoxData.h"

#include <utility>

#include "datatools/DataFolder.h"

namespace DataTools {

namespace {

constexpr const char* kFont = "dialogfont16x16";

GuiControlLayout Button(const char* tag, std::int32_t id, std::int32_t top, std::uint32_t caption)
{
    // Left 110 and width 100 centre the button in the 320 wide panel. At tops 94 and 120 the two
    // 24 high buttons leave a gap of 2 and end at 144, inside the panel's 150.
    return GuiControlLayout{tag,
                            GuiExtent{110, top, 100, 24},
                            id,
                            {},
                            {},
                            {GuiTextField("TEXT", GuiTextLayout{.font = kFont, .stringRef = caption}),
                             GuiBorderField("BORDER", GuiBorderLayout{.innerOffset = 2})}};
}

} // namespace

GuiPanelLayout ConfirmLayout()
{
    // The prototype has neither tag nor ID, since it only serves as the pattern for the list's
    // rows; its width matches the list's 300.
    GuiControlLayout prototype{"", GuiExtent{0, 0, 300, 16}, {}, {}, {},
                               {GuiTextField("TEXT", GuiTextLayout{.font = kFont})}};
    GuiControlLayout list{"LB_MESSAGE", GuiExtent{10, 10, 300, 80}, 2, {}, {},
                          {GuiProtoItemField(GuiControlType::kLabel, prototype)}};
    return GuiPanelLayout{GuiExtent{0, 0, 320, 150},
                          {},
                          {Button("BTN_OK", 0, 94, MessageBoxStrings::kOk),
                           Button("BTN_CANCEL", 1, 120, MessageBoxStrings::kCancel), std::move(list)}};
}

void AddMessageBoxStrings(TlkFileSpec& spec)
{
    const std::pair<std::uint32_t, const char*> strings[] = {
        {MessageBoxStrings::kOk, "OK"},
        {MessageBoxStrings::kCancel, "Cancel"},
        {MessageBoxStrings::kGameOver, "The tide has taken you. Your voyage ends here."},
        {MessageBoxStrings::kQuit, "Leave the harbour and end the game?"},
        {MessageBoxStrings::kPartyDown, "Your crew is down and cannot act."},
        {MessageBoxStrings::kControllerLost, "The controller was lost. Reconnect it to go on."},
        {MessageBoxStrings::kSoloOff, "Go on alone? Your companions will wait."},
        {MessageBoxStrings::kSoloQuery, "Your companions cannot follow. Go on alone?"},
        {MessageBoxStrings::kSoloOn, "Call your companions back?"},
        {MessageBoxStrings::kSoloOnFlagged, "Call your companions back to your side?"},
    };
    for (const auto& [reference, text] : strings)
        SetTlkString(spec, reference, text);
}

std::string LongMessage()
{
    const std::string words = "the lamps of Marrowby burn late over the salt flats and the ferry waits ";
    std::string message;
    // The phrase is 72 characters long, so 42 copies give 3,024 and the resize cuts the last 24.
    // The message therefore ends inside a word, at "salt fl", and has no line breaks of its own.
    while (message.size() < 3000)
        message += words;
    message.resize(3000);
    return message;
}

bool WriteConfirmLayout(const std::filesystem::path& folder, std::string* error)
{
    return WriteDataFile(folder / "confirm.gui", BuildGuiLayout(ConfirmLayout()), error);
}

void AddTutorialRows(RuleTableSet& set)
{
    // at() does not create a missing table, so the set must already hold "tutorial" before this is
    // called.
    TwoDATable& tutorial = set.tables.at("tutorial").table;
    SetCells(tutorial, TutorialRows::kTwoMessages, {{"Message0", "901"}, {"Message1", "902"}, {"Icon", "tut_pause"}});
    // Message1 is not set by this call, which is what makes the gap; a value already in that cell
    // is not cleared here.
    SetCells(tutorial, TutorialRows::kGap, {{"Message0", "903"}, {"Message2", "904"}});
    SetCells(tutorial, TutorialRows::kFeat, {{"Message0", "905"}});
    SetCells(tutorial, TutorialRows::kNoMessage, {{"Icon", "tut_pause"}});
    SetCells(tutorial, TutorialRows::kBadIcon, {{"Message0", "906"}, {"Icon", "..\\tut_pause"}});
}

GuiPanelLayout FadeLayout()
{
    // The label has the same extent as its panel and no text or string reference, so what it says
    // has to be supplied later.
    GuiControlLayout message{"LBL_MSG", GuiExtent{0, 0, 640, 480}, 0, {}, {},
                             {GuiTextField("TEXT", GuiTextLayout{.font = kFont})}};
    return GuiPanelLayout{GuiExtent{0, 0, 640, 480}, {}, {std::move(message)}};
}

bool WriteFadeLayout(const std::filesystem::path& folder, std::string* error)
{
    return WriteDataFile(folder / "fade.gui", BuildGuiLayout(FadeLayout()), error);
}

} // namespace DataTools
