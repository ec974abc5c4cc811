/*
 * Turns words typed at the debug console into changes of the running game.
 * InstallCheatConsoleCommands ties each word to a small function; a typical one parses its
 * argument, asks AreCheatsEnabled, finds its target through the server or client application and
 * changes it. That question is more than a test: it reads the settings file on each call and may
 * mark the party as having cheated, so its place in a condition matters. Text arguments may be
 * null and go through ParseCheatNumber or TakeCheatResourceWord before use.
 */
#include "client/CheatConsoleCommands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/ConsoleCommand.h"
#include "gui/CQVGuiInGameDirector.h"
#include "render/gui/DebugText.h"
#include "resources/CResName.h"
#include "server/app/CQVSClient.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

constexpr const char* kCheatsSection = "Game Options";
constexpr const char* kCheatsKey = "EnableCheats";
// The upper bound for skill ranks and ability scores alike; it fits the signed 8-bit rank and the
// unsigned 8-bit score they are cast to.
constexpr std::int32_t kHighestValue = 99;
constexpr std::int32_t kSmallestCreditGift = 99;
constexpr std::int32_t kMaxItemCount = 99;
// One more than this, for the terminator, must equal the 17 of TakeCheatResourceWord's array
// parameter, or the callers' buffers no longer match it and do not compile.
constexpr std::size_t kMaxResourceWord = 16;
constexpr std::int32_t kAlignmentStep = 100;
// The classes whose characters may reach level 20; others stop at 15.
constexpr std::uint8_t kHighLevelClasses[] = {3, 4, 5};
constexpr std::uint8_t kNoClass = 255;
constexpr std::uint8_t kLowLevelCap = 15;
constexpr std::uint8_t kHighLevelCap = 20;
constexpr float kWhereAmISeconds = 10.0f;

CServerExoApp* Server()
{
    return GetServerExoApp();
}

CQVSCreature* PlayerCreature()
{
    // The creature is looked up afresh for each command, so no pointer is held over a module
    // change; null without a server.
    CServerExoApp* const server = Server();
    return server != nullptr ? server->FindCreature(server->GetPlayerCreatureId()) : nullptr;
}

// The count of the item commands: none or 0 or above 99 is 99; below 0
// nothing.
std::int32_t ItemCount(const char* argument)
{
    const std::int32_t count = ParseCheatNumber(argument, 0);
    // "12" gives 12 and "250" gives 99; "abc" parses to the fallback 0 and so also gives 99, while
    // "-3" gives 0 and the loop in GiveItems does not run.
    return count == 0 || count > kMaxItemCount ? kMaxItemCount : std::max(count, 0);
}

void GiveItems(const char* templateName, std::int32_t count)
{
    // The items go through the client application, one call per item, to the creature the client
    // knows as the player's. The callers have asked AreCheatsEnabled already; nothing here asks
    // again.
    CClientExoApp* const client = GetClientExoApp();
    if (client == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        client->GiveItemToCreature(client->GetPlayerCreatureId(), CResName(templateName));
    }
}

void Heal()
{
    CClientExoApp* const client = GetClientExoApp();
    // The cheat question comes first, so the party is marked even when there is no client or
    // message object to carry the request.
    if (AreCheatsEnabled() == 0 || client == nullptr || client->GetMessage() == nullptr) {
        return;
    }
    client->GetMessage()->SendCheatHeal();
}

void Invulnerability()
{
    CClientExoApp* const client = GetClientExoApp();
    if (AreCheatsEnabled() == 0 || client == nullptr || client->GetMessage() == nullptr) {
        return;
    }
    client->GetMessage()->SendCheatInvulnerability();
}

// The skill's number is a template argument so that each console word gets a plain function of its
// own taking only the text argument.
template <std::int32_t Skill>
void SetSkill(char* argument)
{
    SetPlayerSkillRank(Skill, argument);
}

template <std::int32_t Ability>
void SetAbility(char* argument)
{
    SetPlayerAbility(Ability, argument);
}

void AddExperience(char* argument)
{
    const std::int32_t amount = ParseCheatNumber(argument, 0);
    // AreCheatsEnabled stands before the amount test, so a command with a useless amount still
    // marks the party. It also answers 0 without a server, which is why Server() is used below
    // without a null test.
    if (AreCheatsEnabled() == 0 || amount <= 0) {
        return;
    }
    Server()->GetPartyState().AwardPartyExperience(amount, 1);
}

void ToggleTurbo()
{
    CClientExoApp* const client = GetClientExoApp();
    CQVClientOptions* const options = client != nullptr ? client->GetOptions() : nullptr;
    // Any non-zero value counts as on and is turned to 0, so the option holds 0 or 1 after a
    // toggle.
    if (AreCheatsEnabled() != 0 && options != nullptr) {
        options->turbo = options->turbo != 0 ? 0 : 1;
    }
}

void ToggleInfiniteUses()
{
    CClientExoApp* const client = GetClientExoApp();
    CQVClientOptions* const options = client != nullptr ? client->GetOptions() : nullptr;
    if (AreCheatsEnabled() != 0 && options != nullptr) {
        options->infiniteUses = options->infiniteUses != 0 ? 0 : 1;
    }
}

// The item-creation debug menu over the game; the director shows it only in
// its debug mode, while the cheats are enabled.
void ShowItemMenu()
{
    CClientExoApp* const client = GetClientExoApp();
    if (CQVGuiInGameDirector* const director = client != nullptr ? client->GetInGameGuiDirector() : nullptr) {
        director->ShowCreateItemMenu();
    }
}

CQVCArea* ClientArea()
{
    // Module and area are each missing at times, for instance before a module is loaded; the
    // callers get null for either and do nothing.
    CClientExoApp* const client = GetClientExoApp();
    CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr;
    return module != nullptr ? module->GetArea() : nullptr;
}

void RestartMiniGame()
{
    CQVCArea* const area = ClientArea();
    if (AreCheatsEnabled() != 0 && area != nullptr && area->GetMiniGame() != nullptr) {
        area->RestartMiniGame();
    }
}

void Bright()
{
    CQVCArea* const area = ClientArea();
    if (AreCheatsEnabled() != 0 && area != nullptr) {
        area->ResetLighting();
    }
}

void AdjustAlignment(std::int32_t amount)
{
    CQVSCreature* const creature = AreCheatsEnabled() != 0 ? PlayerCreature() : nullptr;
    if (creature != nullptr) {
        // One command moves the alignment by 100 at most either way: 250 becomes 100 and -250
        // becomes -100. Good is the positive direction, as AddGoodSide passes its amount unchanged
        // and AddEvilSide negates it.
        creature->GetStatistics().AdjustGoodEvil(std::clamp(amount, -kAlignmentStep, kAlignmentStep));
    }
}

void AddGoodSide(int amount)
{
    AdjustAlignment(amount);
}

// -n of int's lowest is beyond int; the clamp takes it either way.
void AddEvilSide(int amount)
{
    AdjustAlignment(amount == std::numeric_limits<int>::min() ? kAlignmentStep : -amount);
}

void ToggleMapFog()
{
    CClientExoApp* const client = GetClientExoApp();
    if (AreCheatsEnabled() != 0 && client != nullptr) {
        client->SetMapFogEnabled(!client->GetMapFogEnabled());
    }
}

void GiveCredits(char* argument)
{
    const std::int32_t amount = ParseCheatNumber(argument, 0);
    // The creature is sought only with cheats on and an amount of at least 1, so one null test
    // covers a refused command, a bad amount and a missing creature.
    CQVSCreature* const creature = AreCheatsEnabled() != 0 && amount >= 1 ? PlayerCreature() : nullptr;
    if (creature == nullptr) {
        return;
    }
    // Small gifts are raised to 99: an amount of 5 gives 99, and 500 gives 500.
    const std::int64_t gift = amount > kSmallestCreditGift ? amount : kSmallestCreditGift;
    // The sum is taken in 64 bits because a gift near the 32-bit maximum added to the gold held
    // would overflow. The cap at kMaxGold is applied before the value is narrowed again.
    const std::int64_t total =
        std::min<std::int64_t>(static_cast<std::int64_t>(creature->GetGoldHeld()) + gift, CQVSCreature::kMaxGold);
    creature->SetGoldHeld(static_cast<std::int32_t>(total));
}

void GiveItem(char* argument)
{
    char word[kMaxResourceWord + 1] = {};
    if (AreCheatsEnabled() != 0 && TakeCheatResourceWord(argument, word)) {
        GiveItems(word, 1);
    }
}

// The template name is a template argument for the same reason as the number in SetSkill: one
// function for each console word.
template <const char* TemplateName>
void GiveCountedItems(char* argument)
{
    if (AreCheatsEnabled() != 0) {
        GiveItems(TemplateName, ItemCount(argument));
    }
}

// These names are arrays with static storage because a string literal cannot be a template
// argument of GiveCountedItems.
constexpr char kMedicalTemplate[] = "g_i_medeqpmnt02";
constexpr char kRepairTemplate[] = "g_i_tnkrepeqp002";
constexpr char kComputerSpikeTemplate[] = "g_i_progspike01";
constexpr char kSecuritySpikeTemplate[] = "g_i_secspike01";
// The robe of the order's knights.
constexpr char kOrderArmourTemplate[] = "g_a_morvrobe01";

void GiveOrderArmour()
{
    if (AreCheatsEnabled() != 0) {
        GiveItems(kOrderArmourTemplate, 1);
    }
}

void Warp(char* argument)
{
    char word[kMaxResourceWord + 1] = {};
    if (AreCheatsEnabled() == 0 || !TakeCheatResourceWord(argument, word)) {
        return;
    }
    // This only leaves a request with the server: the module's name first, then the flag that a
    // change is pending, so that the flag is never up with an old name. The server is there
    // because AreCheatsEnabled was not 0.
    Server()->SetNextModuleName(CExoText(word));
    Server()->SetModuleChangePending(1);
}

void WhereAmI()
{
    CQVSCreature* const creature = AreCheatsEnabled() != 0 ? PlayerCreature() : nullptr;
    if (creature == nullptr) {
        return;
    }
    CClientExoApp* const client = GetClientExoApp();
    char text[256];
    // A missing client module drops only the module line; the position comes from the server's
    // creature and is shown regardless.
    if (const CQVCModule* const module = client != nullptr ? client->GetModule() : nullptr) {
        std::snprintf(text, sizeof text, "Module: %s", module->GetModuleName().GetChars());
        AddTimedDebugText(text, 3, 3, kWhereAmISeconds);
    }
    const Vector& at = creature->GetPosition();
    std::snprintf(text, sizeof text, "Position: (%3.2f, %3.2f, %3.2f)", static_cast<double>(at.x),
                  static_cast<double>(at.y), static_cast<double>(at.z));
    AddTimedDebugText(text, 3, 4, kWhereAmISeconds);
}

void AddLevel()
{
    CServerExoApp* const server = AreCheatsEnabled() != 0 ? Server() : nullptr;
    CQVSClient* const record =
        server != nullptr ? server->FindClientByPlayerId(0, CServerExoApp::kPlayersOnly) : nullptr;
    // The creature levelled is the one the first player record controls, which need not be found
    // by the same route as PlayerCreature. A gap in the chain from record to player to creature
    // ends the command.
    CQVSPlayer* const player = record != nullptr ? record->AsPlayer() : nullptr;
    CQVSCreature* const creature = player != nullptr ? server->FindCreature(player->GetControlledObject()) : nullptr;
    if (creature == nullptr) {
        return;
    }
    const CQVSCreatureStatistics& statistics = creature->GetStatistics();
    bool highLevelClass = false;
    // One class from the list in any slot is enough to lift the cap from 15 to 20; slots holding
    // kNoClass are passed over.
    for (std::int32_t slot = 0; slot < CQVSCreatureStatistics::kClassSlots; ++slot) {
        const std::uint8_t id = statistics.GetClassId(slot);
        highLevelClass = highLevelClass || (id != kNoClass && std::find(std::begin(kHighLevelClasses),
                                                                       std::end(kHighLevelClasses),
                                                                       id) != std::end(kHighLevelClasses));
    }
    const std::uint8_t level = statistics.GetTotalLevel(0);
    // At level 15 a character with classes 1 and 2 stops here, while one with classes 1 and 3 goes
    // on until level 20.
    if ((level == kLowLevelCap && !highLevelClass) || level == kHighLevelCap) {
        return;
    }
    // The level is not set directly: experience is awarded to the party as AddExperience does it.
    // The unsigned figure is held to the signed maximum first, since a larger one would turn
    // negative in the cast.
    server->GetPartyState().AwardPartyExperience(
        static_cast<std::int32_t>(std::min<std::uint32_t>(statistics.GetExperienceForNextLevel(),
                                                          std::numeric_limits<std::int32_t>::max())),
        1);
}

// The in-game director while cheats are on; null otherwise.
CQVGuiInGameDirector* CheatingInGameDirector()
{
    CClientExoApp* const client = GetClientExoApp();
    CQVGuiInGameDirector* const director = client != nullptr ? client->GetInGameGuiDirector() : nullptr;
    // The director is tested before AreCheatsEnabled, so without one the settings file is not read
    // and the party is not marked.
    return director != nullptr && AreCheatsEnabled() != 0 ? director : nullptr;
}

// Marks the game for the scripts that ask whether the console was used.
void MarkConsoleCheat()
{
    if (CQVGuiInGameDirector* const director = CheatingInGameDirector()) {
        director->SetConsoleCheatFlag(1);
    }
}

// The developer's menus, over the game with GUI input.
void ShowPowersFeatsSkillsMenu()
{
    if (CQVGuiInGameDirector* const director = CheatingInGameDirector()) {
        director->ShowPowersFeatsSkillsDebugMenu();
    }
}

void ShowLoadModuleMenu()
{
    if (CQVGuiInGameDirector* const director = CheatingInGameDirector()) {
        director->ShowLoadModuleDebugMenu();
    }
}

// Never destroyed at exit: the console's table may be gone by then, and a
// program that ends without removing the commands leaves them in place.
std::vector<std::unique_ptr<ConsoleCommand>>& Commands()
{
    // The vector is made on the first call and the same one is returned after that; it owns the
    // command objects.
    static auto* const commands = new std::vector<std::unique_ptr<ConsoleCommand>>();
    return *commands;
}

} // namespace

// The settings are read anew on each call, so an edited file takes effect with the next command.
// "1" marks the party and returns 1, "2" marks it and returns 0, and "0" or text without a number
// does neither.
std::int32_t AreCheatsEnabled()
{
    CServerExoApp* const server = Server();
    if (server == nullptr) {
        return 0;
    }
    CExoSettingsFile settings;
    CExoText value;
    if (!settings.ReadEntry(value, kSettingsFileName, kCheatsSection, kCheatsKey)) {
        return 0;
    }
    const std::int32_t setting = ParseCheatNumber(value.GetChars(), 0);
    if (setting == 0) {
        return 0;
    }
    // The mark is set before the answer is known to be 1, and nothing here takes it back.
    server->GetPartyState().SetCheatUsed(1);
    return setting == 1 ? 1 : 0;
}

std::int32_t ParseCheatNumber(const char* argument, std::int32_t fallback)
{
    if (argument == nullptr) {
        return fallback;
    }
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(argument, &end, 10);
    // No digits were taken, as with "abc" or an empty text; a number followed by other text, such
    // as "12abc", still gives 12.
    if (end == argument) {
        return fallback;
    }
    // strtoll itself stops at the bounds of long long, so a number of any length ends at the
    // nearest 32-bit bound: "99999999999" gives 2147483647.
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

bool TakeCheatResourceWord(const char* argument, char (&word)[17])
{
    word[0] = '\0';
    if (argument == nullptr) {
        return false;
    }
    while (*argument == ' ' || *argument == '\t') {
        ++argument;
    }
    std::size_t length = 0;
    for (; argument[length] != '\0' && argument[length] != ' ' && argument[length] != '\t'; ++length) {
        // isalnum is undefined for negative values, which a plain char above 127 may have; hence
        // the unsigned type.
        const auto c = static_cast<unsigned char>(argument[length]);
        // The length is tested before the character is stored: 16 characters fill indices 0 to 15,
        // a seventeenth refuses the whole word instead of cutting it, and index 16 stays free for
        // the terminator.
        if (length == kMaxResourceWord || (std::isalnum(c) == 0 && c != '_')) {
            return false;
        }
        word[length] = static_cast<char>(c);
    }
    word[length] = '\0';
    // An argument of blanks alone names nothing and is refused.
    return length > 0;
}

void SetPlayerSkillRank(std::int32_t skill, const char* argument)
{
    // No argument or one without a number parses to 0, so the bare command sets the rank to 0;
    // "150" sets 99 and "-5" sets 0.
    const std::int32_t value = ParseCheatNumber(argument, 0);
    CQVSCreature* const creature = AreCheatsEnabled() != 0 ? PlayerCreature() : nullptr;
    const CQVRules* const rules = GetRules();
    // The bound comes from the loaded rules, so a skill number they do not know changes nothing.
    if (creature == nullptr || rules == nullptr || skill < 0 || skill >= rules->GetSkillCount()) {
        return;
    }
    creature->GetStatistics().SetSkillRank(static_cast<std::uint8_t>(skill),
                                           static_cast<std::int8_t>(std::clamp(value, 0, kHighestValue)));
}

void SetPlayerAbility(std::int32_t ability, const char* argument)
{
    const std::int32_t value = ParseCheatNumber(argument, 0);
    CQVSCreature* const creature = AreCheatsEnabled() != 0 ? PlayerCreature() : nullptr;
    if (creature == nullptr) {
        return;
    }
    const auto score = static_cast<std::uint8_t>(std::clamp(value, 0, kHighestValue));
    CQVSCreatureStatistics& statistics = creature->GetStatistics();
    // The case numbers are those InstallCheatConsoleCommands gives to SetAbility and must stay in
    // step with its words; any other number is ignored.
    switch (ability) {
    case 0:
        statistics.SetStr(score);
        break;
    case 1:
        statistics.SetDex(score);
        break;
    case 2:
        statistics.SetCon(score, 1);
        break;
    case 3:
        statistics.SetInt(score);
        break;
    case 4:
        statistics.SetWis(score);
        break;
    case 5:
        statistics.SetCha(score);
        break;
    default:
        break;
    }
}

void InstallCheatConsoleCommands()
{
    // A second call while the commands are installed adds nothing, so no word is registered twice;
    // after a removal they can be installed again.
    if (!Commands().empty()) {
        return;
    }
    // The function's type is left open because the commands come in three shapes: without an
    // argument, with the raw text and with an int. ConsoleCommand must accept each of them.
    const auto add = [](const char* word, auto function) {
        Commands().push_back(std::make_unique<ConsoleCommand>(word, function));
    };
    add("heal", &Heal);
    add("setcomputeruse", &SetSkill<0>);
    add("setdemolitions", &SetSkill<1>);
    add("setstealth", &SetSkill<2>);
    add("setawareness", &SetSkill<3>);
    add("setpersuade", &SetSkill<4>);
    add("setrepair", &SetSkill<5>);
    add("setsecurity", &SetSkill<6>);
    add("settreatinjury", &SetSkill<7>);
    add("setstrength", &SetAbility<0>);
    add("setdexterity", &SetAbility<1>);
    add("setconstitution", &SetAbility<2>);
    add("setintelligence", &SetAbility<3>);
    add("setwisdom", &SetAbility<4>);
    add("setcharisma", &SetAbility<5>);
    add("addexp", &AddExperience);
    add("turbo", &ToggleTurbo);
    add("invulnerability", &Invulnerability);
    add("restartminigame", &RestartMiniGame);
    add("bright", &Bright);
    add("addgoodside", &AddGoodSide);
    add("addevilside", &AddEvilSide);
    add("revealmap", &ToggleMapFog);
    add("givecredits", &GiveCredits);
    add("giveitem", &GiveItem);
    add("givemed", &GiveCountedItems<kMedicalTemplate>);
    add("giverepair", &GiveCountedItems<kRepairTemplate>);
    add("givecomspikes", &GiveCountedItems<kComputerSpikeTemplate>);
    add("givesecspikes", &GiveCountedItems<kSecuritySpikeTemplate>);
    add("givemorvarmour", &GiveOrderArmour);
    add("warp", &Warp);
    add("infiniteuses", &ToggleInfiniteUses);
    add("itemmenu", &ShowItemMenu);
    add("powermenu", &ShowPowersFeatsSkillsMenu);
    add("modulemenu", &ShowLoadModuleMenu);
    add("whereami", &WhereAmI);
    add("addlevel", &AddLevel);
    add("markcheat", &MarkConsoleCheat);
}

void RemoveCheatConsoleCommands()
{
    // Clearing the vector destroys the command objects, and an empty vector lets the next install
    // run.
    Commands().clear();
}
