// The engine commands that put up the client's screens: the galaxy map, the
// end credits, the character panel, the in-game menu's page, the level-up
// pop-ups and the screen of the next area transition.
#include <limits>

#include "exobase/CExoSystem.h"
#include "resources/CResName.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/commands/ScriptArguments.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"

using namespace ScriptVm;

namespace {

// Passes scripts' requests for screens on to whichever part can show them: the client link for the
// map, credits, character panel and menu page, the server's message object for pop-ups, and the
// caller's player for the transition screen. Handlers that take arguments pop them before they
// look for that part, so a missing link, message object or player leaves the stack balanced and
// the command succeeds without effect. The commands that answer something push 0 when there is no
// link to ask.
constexpr std::int32_t kGetOpenInGameMenuPage = 53;
constexpr std::int32_t kSetAreaTransitionScreen = 203;
constexpr std::int32_t kShowCharacterPanel = 265;
constexpr std::int32_t kPopUpGUIPanel = 388;
constexpr std::int32_t kShowEndGameCredits = 518;
constexpr std::int32_t kGetEndGameStarted = 519;
constexpr std::int32_t kPopUpGUIPanelWithOptions = 554;
constexpr std::int32_t kShowGalaxyMap = 739;

// The area transition screen whose custom name counts.
constexpr std::int32_t kCustomTransitionScreen = 1;

// Turns PushInt's nonzero for success into a bool; the callers make kCommandResultFailed of a
// false.
bool PushResult(CScriptVirtualMachine& machine, std::int32_t value)
{
    return machine.PushInt(value) != 0;
}

} // namespace

void CQVVirtualMachineCommands::RegisterScreenCommands()
{
    Register(kShowEndGameCredits, &CQVVirtualMachineCommands::ExecuteCommandShowEndGameCredits);
    Register(kGetEndGameStarted, &CQVVirtualMachineCommands::ExecuteCommandGetEndGameStarted);
    Register(kShowGalaxyMap, &CQVVirtualMachineCommands::ExecuteCommandShowGalaxyMap);
    Register(kGetOpenInGameMenuPage, &CQVVirtualMachineCommands::ExecuteCommandGetOpenInGameMenuPage);
    Register(kSetAreaTransitionScreen, &CQVVirtualMachineCommands::ExecuteCommandSetAreaTransitionScreen);
    Register(kShowCharacterPanel, &CQVVirtualMachineCommands::ExecuteCommandShowCharacterPanel);
    // Both pop-up commands share a handler, which tells the short form from the long one by the
    // command number.
    Register(kPopUpGUIPanel, &CQVVirtualMachineCommands::ExecuteCommandPopUpGUIPanel);
    Register(kPopUpGUIPanelWithOptions, &CQVVirtualMachineCommands::ExecuteCommandPopUpGUIPanel);
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetOpenInGameMenuPage(std::int32_t, std::int32_t)
{
    const CServerClientLink* const link = GetServerClientLink();
    return PushResult(Machine(), link != nullptr ? link->GetOpenInGameMenuPage() : 0) ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandSetAreaTransitionScreen(std::int32_t, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    // The letters give the types in order, here an int and a text, and the 2 says that both must
    // be there.
    if (!PopScriptArguments(Machine(), "is", 2, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    const std::int32_t screen = arguments[0].integer;
    const CExoText& name = arguments[1].text;
    // The screen is a row of the load screens, and its custom name the
    // name of a picture: a name that could reach outside the resources is
    // refused with the call.
    if (screen < 0 || screen > std::numeric_limits<std::uint16_t>::max() || !CResName::IsPlainName(name)) {
        // Screens 0 to 65535 pass. 65536 has to be refused here because the cast to 16 bits below
        // would turn it into 0. The name is checked for every screen, even one that will not use
        // it. The refusal only warns: the command still returns success.
        ReportExoWarning(__LINE__, __FILE__, "SetAreaTransitionScreen: a screen or name that cannot be used");
        return 0;
    }
    CServerExoApp* const server = GetServerExoApp();
    // The caller must be the object of a player; for any other caller the request is dropped.
    CQVSPlayer* const player = server != nullptr ? server->FindPlayerByObjectId(GetCaller()) : nullptr;
    if (player != nullptr) {
        // For a screen other than the custom one an empty name is passed, so the script's name is
        // not kept with it.
        player->SetAreaTransitionScreen(static_cast<std::uint16_t>(screen),
                                        screen == kCustomTransitionScreen ? name : CExoText());
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandShowCharacterPanel(std::int32_t, std::int32_t)
{
    CServerClientLink* const link = GetServerClientLink();
    // The panel is asked for only when the in-game GUI director exists; otherwise the script gets
    // 0.
    const std::int32_t shown = link != nullptr && link->HasInGameGuiDirector() ? link->ShowCharacterPanel() : 0;
    return PushResult(Machine(), shown) ? 0 : kCommandResultFailed;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandPopUpGUIPanel(std::int32_t command, std::int32_t argumentCount)
{
    ScriptArguments arguments;
    const bool options = command == kPopUpGUIPanelWithOptions;
    // The long form pops object, three ints and a text; the short form only object and kind.
    // Popping with the wrong list would misread the stack.
    if (!PopScriptArguments(Machine(), options ? "oiiis" : "oi", kAllScriptArguments, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    CQVSMessage* const messages = GetServerMessages();
    if (messages == nullptr) {
        return 0;
    }
    // The panel of kind 0 carries two flags, a number and a text; kind 1
    // only a text. The message goes only to a player character's player.
    const ObjectId player = arguments[0].object;
    if (options) {
        // The long form is always kind 0, and any nonzero int sets a flag: 1, 0, 5 and a text send
        // true, false, 5 and that text.
        messages->SendPopUpPanel(player, 0, arguments[1].integer != 0, arguments[2].integer != 0,
                                 arguments[3].integer, arguments[4].text);
    } else if (arguments[1].integer == 0) {
        // The short form has no flags to pass, so kind 0 gets both set, the number 0 and an empty
        // text. It sends what the long form would with 1, 1, 0 and an empty text.
        messages->SendPopUpPanel(player, 0, true, true, 0, CExoText());
    } else if (arguments[1].integer == 1) {
        // Kinds other than 0 and 1 match neither branch, so nothing is sent for them and the
        // command succeeds.
        messages->SendPopUpPanel(player, 1, false, false, 0, CExoText());
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandShowGalaxyMap(std::int32_t, std::int32_t)
{
    std::int32_t planet = 0;
    // Popped before the link is looked up, so that the argument leaves the stack even when there
    // is no link.
    if (!Machine().PopInt(planet)) {
        return kCommandArgumentFailed;
    }
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->ShowGalaxyMap(planet);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandShowEndGameCredits(std::int32_t, std::int32_t argumentCount)
{
    // The text, the credits' music, may be left out.
    ScriptArguments arguments;
    // The 1 makes only the int compulsory; the argument count tells whether the text was passed
    // too.
    if (!PopScriptArguments(Machine(), "is", 1, argumentCount, arguments)) {
        return kCommandArgumentFailed;
    }
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->ShowEndGameCredits(arguments[0].integer, arguments[1].text);
    }
    return 0;
}

std::int32_t CQVVirtualMachineCommands::ExecuteCommandGetEndGameStarted(std::int32_t, std::int32_t)
{
    const CServerClientLink* const link = GetServerClientLink();
    return Machine().PushInt(link != nullptr ? link->GetEndGameStarted() : 0) != 0 ? 0 : kCommandResultFailed;
}
