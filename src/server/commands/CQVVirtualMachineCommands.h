// The server's command implementer: the script machine calls the 772 engine
// commands through its table by number, and it makes, copies, compares,
// frees, saves and loads the engine structures that scripts hold (effects,
// events, locations, talents). The server core makes one and hands it to the
// script machine, which has it fill its table at once.
//
// Every handler takes the command number and the argument count, pops its
// arguments from the script machine (optional trailing ones only when the
// count says the script passed them), pushes its result and answers 0, or
// -2001 when an argument could not be taken and -2000 when the result could
// not be given. Commands whose handler is not built answer -2002 and are
// listed by GetUnbuiltCommands.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "script/CVirtualMachineCmdImplementer.h"

// Forward declarations are enough because this header uses these classes only through pointers,
// references and template arguments. Code that destroys the result of PopEffect needs the full
// definition of CGameEffectData, since unique_ptr deletes it there.
class CGameEffectData;
class CQVSAmbientSound;
// Held below as a plain pointer, so the header does not depend on the AI master's own header.
class CQVSAIMaster;
class CScriptVirtualMachine;

// Combines two jobs for the script machine: dispatch by command number through a table of member
// pointers, and life-cycle work on structures known only by type number and void pointer. The
// unique_ptr table makes the class non-copyable. Handlers are called on this object, so members
// they change last from one command to the next.
class CQVVirtualMachineCommands : public CVirtualMachineCmdImplementer {
public:
    using ScriptCommandHandler = std::int32_t (CQVVirtualMachineCommands::*)(std::int32_t command,
                                                                             std::int32_t argumentCount);

    // The AI master hears of every script start; it may be null.
    explicit CQVVirtualMachineCommands(CQVSAIMaster* aiMaster = nullptr);
    // Releases the handler table through its unique_ptr. The AI master is not owned and is left
    // alone, and structures still held by scripts are not tracked here, so they have to go through
    // DestroyStructure.
    ~CQVVirtualMachineCommands() override;

    // Has to run before the first dispatch. It may run again; the table is then rebuilt from
    // nothing.
    void FillCommandTable() override;
    // Answers with the handler's own code, or with an error of its own when the number is out of
    // range, the table is not filled or no script machine is published. The argument count is
    // passed through unchecked, so judging it is the handler's task.
    std::int32_t DispatchCommand(std::int32_t command, std::int32_t argumentCount) override;
    // Forwards non-empty names to the AI master when there is one, and otherwise does nothing.
    void NoteScriptStart(const CExoText& name) override;
    // Deliberately has no effect: the interface requires it, and the machine has logged the
    // failure by the time it is called.
    void ReportScriptError(const CExoText& name, std::int32_t code) override;

    // Makes a blank structure for the type, or null for an unknown type. Ownership passes to the
    // caller.
    void* CreateStructure(std::int32_t type) override;
    // The type must be the one the structure was created, copied or loaded with. Passing an event
    // under the location type, for example, would delete it as the wrong class.
    void DestroyStructure(std::int32_t type, void* structure) override;
    // Answers 1 for equal and 0 for different. What counts as equal depends on the type: effects
    // compare by id, locations by their exact floats, and events and talents by their own Equals.
    std::int32_t StructuresEqual(std::int32_t type, const void* first, const void* second) override;
    // The copy shares no ownership with the source, so both have to be destroyed separately.
    void* CopyStructure(std::int32_t type, const void* source) override;
    // Adds one wrapper struct under the parent with a fixed label. A parent therefore has room for
    // one structure; several need a parent struct each.
    std::int32_t SaveStructure(std::int32_t type, const void* structure, CResGFF& file,
                               const CResGFFStruct& parent) override;
    // Sets the out parameter to null first and then to a new object the caller owns. Whatever
    // pointer the caller had in it is overwritten and not freed.
    std::int32_t LoadStructure(std::int32_t type, void*& structure, const CResGFF& file,
                               const CResGFFStruct& parent) override;

    // The numbers, in order, whose handler is not built.
    std::vector<std::int32_t> GetUnbuiltCommands() const;

    // The value ExecuteScript stores when a script passes its third
    // argument; 0 until then, kept between runs.
    std::int32_t GetExecuteScriptParameter() const { return m_executeScriptParameter; }

private:
    // The way handlers enter the table. It trusts its caller for the range of the number and for
    // an allocated table, so it belongs inside the registration passes that FillCommandTable runs.
    void Register(std::int32_t command, ScriptCommandHandler handler);
    // First of the passes that FillCommandTable runs. They all start from a table filled with the
    // fallback, so a pass has to name only the commands it provides. The order of these
    // declarations has no effect; the order of the calls decides which pass wins a number named
    // twice.
    void RegisterMathCommands();
    void RegisterPrintCommands();
    void RegisterEffectCommands();
    void RegisterEffectQueryCommands();
    void RegisterActionCommands();
    void RegisterEventCommands();
    void RegisterMovementCommands();
    void RegisterConversionCommands();
    void RegisterFightingCommands();
    void RegisterItemActionCommands();
    void RegisterItemCommands();
    void RegisterRecordedEventCommands();
    void RegisterModuleStateCommands();
    void RegisterFactionCommands();
    void RegisterLockCommands();
    void RegisterPartyCommands();
    void RegisterGlobalCommands();
    void RegisterWorldTimeCommands();
    void RegisterGameFlowCommands();
    void RegisterScreenCommands();
    // A pass can register one handler under several numbers, because the number is handed to the
    // handler on each call. That is how a table of 772 entries can be served by far fewer methods.
    void RegisterAmbientSoundCommands();
    void RegisterMusicCommands();
    void RegisterCombatStateCommands();
    void RegisterLastEventCommands();
    void RegisterCombatCheckCommands();
    void RegisterStringCommands();
    void RegisterCreditCommands();
    void RegisterFindingCommands();
    void RegisterWalkingCommands();
    void RegisterObjectQueryCommands();
    void RegisterObjectStateCommands();
    void RegisterTrapCommands();
    void RegisterSpeechCommands();
    void RegisterStandingCommands();
    void RegisterStatisticsCommands();
    void RegisterTalentCommands();
    void RegisterPositionCommands();
    void RegisterStoreCommands();
    // A pass takes effect through its call in FillCommandTable. One that is declared and defined
    // but not called there leaves its commands on the fallback, and GetUnbuiltCommands then lists
    // them.
    void RegisterUpgradeCommands();
    void RegisterMiniGameCommands();
    // Called last, so no other pass can replace what it registers.
    void RegisterPresentationCommands();
    // The script machine the handlers pop from and push to.
    static CScriptVirtualMachine& Machine();
    // Pops an effect argument, which the handler then owns; null when the
    // top of the stack is no effect.
    static std::unique_ptr<CGameEffectData> PopEffect();
    // Pops an area and a value (the value optional) and hands the area's
    // ambient sound and the value to the setter; an id that names no area
    // changes nothing.
    static std::int32_t SetAreaSoundValue(std::int32_t argumentCount,
                                          const std::function<void(CQVSAmbientSound&, std::int32_t)>& set);

    // Serves both as the default entry and as the mark of an unbuilt command: GetUnbuiltCommands
    // compares entries with this very pointer. Replacing it with another placeholder would make
    // unbuilt commands look built.
    std::int32_t ExecuteCommandUnbuilt(std::int32_t command, std::int32_t argumentCount);

    // Math, dice and angles.
    std::int32_t ExecuteCommandAbsFloat(std::int32_t command, std::int32_t argumentCount);
    // The command number tells a shared handler which operation was asked for. If the table held
    // this pointer at 10 and 11, both calls would enter the same body and differ only in the first
    // parameter, so a body that ignores the number gives the same behaviour for both.
    std::int32_t ExecuteCommandTrigonometry(std::int32_t command, std::int32_t argumentCount);
    // A new handler takes three steps: declare it here with this exact signature, name its number
    // with Register in one of the passes, and make sure FillCommandTable calls that pass. The
    // signature is fixed because the table holds pointers of the type ScriptCommandHandler.
    std::int32_t ExecuteCommandInverseTrigonometry(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandAtanDegrees(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandNaturalLog(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandPower(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSquareRoot(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandAbsInt(std::int32_t command, std::int32_t argumentCount);
    // The argument count is what separates a passed optional argument from an omitted one. For a
    // command with one required and one optional argument, a count of 2 means pop both, while a
    // count of 1 means use the default. Popping regardless would take a stack value that was not
    // passed to this command.
    std::int32_t ExecuteCommandRollDice(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandAngleToVector(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandVectorToAngle(std::int32_t command, std::int32_t argumentCount);

    // Printing.
    std::int32_t ExecuteCommandPrintString(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandPrintFloat(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandPrintValue(std::int32_t command, std::int32_t argumentCount);
    // A handler that does nothing is still a built one. A command registered here would not appear
    // in GetUnbuiltCommands, whereas one left on ExecuteCommandUnbuilt would, and would also log a
    // warning when called.
    std::int32_t ExecuteCommandEmptyCommand(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandPrintStringTimestamped(std::int32_t command, std::int32_t argumentCount);

    // Effect constructors and effect application.
    std::int32_t ExecuteCommandEffectConstructor(std::int32_t command, std::int32_t argumentCount);
    // Effects taken with PopEffect belong to the handler through unique_ptr. If a first effect is
    // popped and a later argument then fails, returning early frees the first one without further
    // code.
    std::int32_t ExecuteCommandEffectLink(std::int32_t command, std::int32_t argumentCount);
    // A location from a script holds a position and an orientation but no area, so a handler that
    // places something there has to get the area from another source.
    std::int32_t ExecuteCommandApplyEffectAtLocation(std::int32_t command, std::int32_t argumentCount);
    // The answer goes back through DispatchCommand untouched, so it has to be one of the agreed
    // codes. A handler's own result, such as a found id or a number, belongs on the script's stack
    // and not in the return value.
    std::int32_t ExecuteCommandApplyEffectToObject(std::int32_t command, std::int32_t argumentCount);

    // Effect queries and effect classes.
    std::int32_t ExecuteCommandGetEffect(std::int32_t command, std::int32_t argumentCount);
    // PopEffect can give null, so the result needs a test before a field is read; a failed pop is
    // answered with -2001.
    std::int32_t ExecuteCommandGetEffectValue(std::int32_t command, std::int32_t argumentCount);
    // Script-held effects compare equal by id alone. Changing another field of an effect does not
    // make it unequal to a copy that has the same id.
    std::int32_t ExecuteCommandSetEffectClass(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetHasEffectOf(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetIsImmuneToEffect(std::int32_t command, std::int32_t argumentCount);

    // Deferred commands and the action queue.
    std::int32_t ExecuteCommandAssignCommand(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandDelayCommand(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandClearAllActions(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandCancelCombat(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionDoCommand(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandRemoveEffectsFromCaller(std::int32_t command, std::int32_t argumentCount);

    // Script events and script runs.
    std::int32_t ExecuteCommandExecuteScript(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetEnteringObject(std::int32_t command, std::int32_t argumentCount);
    // An event given to a script must be a CScriptEventData, because the event type number makes
    // DestroyStructure, CopyStructure and SaveStructure cast to that class. The same pairing holds
    // for the other three types: CGameEffectData, CQVSLocation and CScriptTalentData.
    std::int32_t ExecuteCommandEventUserDefined(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandEventSpellCastAt(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandEventConversation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandEventActivateItem(std::int32_t command, std::int32_t argumentCount);

    // Movement, jumping and following.
    std::int32_t ExecuteCommandActionRandomWalk(std::int32_t command, std::int32_t argumentCount);
    // The location is optional data only if the argument count says so; a null structure should be
    // told apart from a default location, whose vectors are valid values.
    std::int32_t ExecuteCommandActionMoveToLocation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionMoveToObject(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionMoveAwayFromObject(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionFollow(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionJumpToObject(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionJumpToLocation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionMoveAwayFromLocation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionFollowLeader(std::int32_t command, std::int32_t argumentCount);

    // Number conversions and substring search.
    std::int32_t ExecuteCommandFloatToString(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandFindSubString(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandToMeters(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandFloatToInt(std::int32_t command, std::int32_t argumentCount);

    // Items and inventories.
    std::int32_t ExecuteCommandGetItemPossessor(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetItemPossessedBy(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetItemValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetItemInSlot(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetItemHasItemProperty(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetGold(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetHasInventory(std::int32_t command, std::int32_t argumentCount);

    // Attacks, spells, feats, skills and talents.
    std::int32_t ExecuteCommandActionAttack(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandCastSpell(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionUseFeat(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionUseSkill(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionUseTalent(std::int32_t command, std::int32_t argumentCount);
    // Handlers are meant to be entered through DispatchCommand, which makes sure that a script
    // machine is published. A direct call would skip that check, and Machine() would then
    // dereference null.
    std::int32_t ExecuteCommandDoObjectAction(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionSurrenderToEnemies(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionEquipBest(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSurrenderToEnemies(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandScriptedAttack(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandScriptedMove(std::int32_t command, std::int32_t argumentCount);

    // Item actions and object creation.
    std::int32_t ExecuteCommandCreateItemOnObject(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionEquipItem(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionUnequipItem(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionPickUpItem(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionPutDownItem(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionGiveItem(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionTakeItem(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandCreateObject(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetBaseItemCostMultiplier(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandCreateItemAtLocation(std::int32_t command, std::int32_t argumentCount);
    // What objects recorded of their recent events.
    std::int32_t ExecuteCommandGetRecordedObject(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetRecordedInt(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetTargetRecord(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetMatchedSubstring(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetDamageDealtByType(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetLastHostileActor(std::int32_t command, std::int32_t argumentCount);

    // Module, area and encounter state.
    std::int32_t ExecuteCommandGetModuleObject(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetDayPhase(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetPlacementFacingFlag(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetPlayerAreaValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetEncounterValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetAreaMusic(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetModuleText(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetModuleLocation(std::int32_t command, std::int32_t argumentCount);
    // The grouping of these declarations is for readers. It sets neither the command numbers nor
    // the order of registration, so a handler can move between groups without changing which
    // command runs it.
    std::int32_t ExecuteCommandGetLocalValue(std::int32_t command, std::int32_t argumentCount);

    // Factions and reputation.
    std::int32_t ExecuteCommandGetFactionEqual(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetFactionMember(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetFactionSummary(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetFactionAverageReputation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetReputationStanding(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandWalkFactionMembers(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetFactionLeader(std::int32_t command, std::int32_t argumentCount);

    // Doors, placeables and their locks.
    std::int32_t ExecuteCommandGetLockValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetLockKeyTag(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetActionPossible(std::int32_t command, std::int32_t argumentCount);
    // Party, companions and galaxy map.
    std::int32_t ExecuteCommandPartySlot(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetPartyValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetPartyValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetPartySlotValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetPartyLeader(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetPartyMemberByIndex(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetMapTravelButton(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSpawnAvailableNPC(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandAwardPlotXP(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetNPCCreature(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandShowPartySelectionGUI(std::int32_t command, std::int32_t argumentCount);

    // Global variables, journal, custom tokens and script values.
    std::int32_t ExecuteCommandSetGlobal(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetServerScriptValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetCustomToken(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandRemoveJournalQuest(std::int32_t command, std::int32_t argumentCount);
    // Handlers are ordinary members and not static functions, so they can read state kept on the
    // implementer, such as the stored ExecuteScript parameter. The helpers Machine and PopEffect
    // are static, because they use the published machine and no member.
    std::int32_t ExecuteCommandGetScriptValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetJournalQuestPicture(std::int32_t command, std::int32_t argumentCount);

    // World time, areas, module travel, encounters, doors and placeables.
    std::int32_t ExecuteCommandSetTime(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetTimePart(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetAreaValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetAreaValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetCurrentAreaRestrictMode(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetPlayerCharacter(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetEncounterValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetMapPinEnabled(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandStartNewModule(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandRevealMap(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetPlaceableIllumination(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetPlaceableIllumination(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandPlayVisualEffectAtLocation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetDoorClosed(std::int32_t command, std::int32_t argumentCount);

    // Game flow, client presentation and global values.
    std::int32_t ExecuteCommandGetGlobal(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetGameFlowValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetJournalQuestValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandApplyScreenEffect(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandPlayVossic(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSendFeedback(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandRequestSavePlayerCharacters(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandEndGame(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandShowGalaxyMap(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandShowEndGameCredits(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetEndGameStarted(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetOpenInGameMenuPage(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetAreaTransitionScreen(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandShowCharacterPanel(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandPopUpGUIPanel(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetClientFlag(std::int32_t command, std::int32_t argumentCount);

    // Area ambient sound, screen effect, autosave and leader restore.
    std::int32_t ExecuteCommandAmbientSound(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandPresentationRequest(std::int32_t command, std::int32_t argumentCount);

    // The upgrade screens.
    std::int32_t ExecuteCommandShowUpgradeSelection(std::int32_t command, std::int32_t argumentCount);

    // Area music and sound objects.
    std::int32_t ExecuteCommandAreaMusic(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetBattleTrack(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetSoundObject(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetSoundObject(std::int32_t command, std::int32_t argumentCount);
    // Combat and action state of creatures.
    std::int32_t ExecuteCommandCombatState(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetCurrentAction(std::int32_t command, std::int32_t argumentCount);

    // What the caller's last event recorded.
    std::int32_t ExecuteCommandGetSpellTarget(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetSpellSaveDC(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetUserDefinedEventNumber(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandCallerSpellRecord(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetTotalDamageDealt(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetLastLevelUpCreature(std::int32_t command, std::int32_t argumentCount);

    // Effects, events, talents and combat checks.
    std::int32_t ExecuteCommandRemoveEffect(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetIsEffectValid(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSignalEvent(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandTouchAttack(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandResistSpell(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetReflexAdjustedDamage(std::int32_t command, std::int32_t argumentCount);
    // Talents are held by scripts as CScriptTalentData under the talent type number, the highest
    // one that StructuresEqual and LoadStructure accept. A new structure type above it would need
    // both range tests widened as well as a case in each switch.
    std::int32_t ExecuteCommandTalent(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetEffectVersus(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetEffectIcon(std::int32_t command, std::int32_t argumentCount);

    // Strings, numbers, vectors and time conversions.
    std::int32_t ExecuteCommandRandom(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetStringLength(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandStringCase(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandStringEnd(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandInsertString(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetSubString(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandIntToText(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandObjectToString(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandVectorMagnitude(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandToSeconds(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandVectorNormalize(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandVector(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandMatchStringPattern(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandLocation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandIntToFloat(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandStringToNumber(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetStringByStrRef(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetStrRefSoundDuration(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandRandomName(std::int32_t command, std::int32_t argumentCount);

    // Items, credits and experience.
    std::int32_t ExecuteCommandSetItemStackSize(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetItemFlag(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGiveItem(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGiveGoldToCreature(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandTakeGoldFromCreature(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGiveXPToCreature(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetXP(std::int32_t command, std::int32_t argumentCount);
    // Finding objects.
    std::int32_t ExecuteCommandGetNearestCreature(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetNearestObject(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetObjectByTag(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetTransitionTarget(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetNearestTrapToObject(std::int32_t command, std::int32_t argumentCount);

    // Walking objects in areas, shapes, inventories and lists.
    std::int32_t ExecuteCommandObjectInArea(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandObjectInShape(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandInPersistentObject(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandItemInInventory(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandPlayer(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandAttacker(std::int32_t command, std::int32_t argumentCount);

    // Object and creature queries.
    std::int32_t ExecuteCommandObjectQuery(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetPosition(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetTag(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetName(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetAbilityTarget(std::int32_t command, std::int32_t argumentCount);

    // Object state and the caller's actions.
    std::int32_t ExecuteCommandSetFacing(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandQueueCallerAction(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetObjectValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetCommandable(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetListenPattern(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetIsDestroyable(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSpeakOneLinerConversation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandMoveToFormationPosition(std::int32_t command, std::int32_t argumentCount);

    // Traps.
    std::int32_t ExecuteCommandTrap(std::int32_t command, std::int32_t argumentCount);
    // Speech, conversation, animation, doors and placeables.
    std::int32_t ExecuteCommandSpeak(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandPlayAnimation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandQueueObjectAction(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandActionStartConversation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandPauseConversation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandBeginConversation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandDisplayFeedbackText(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandBark(std::int32_t command, std::int32_t argumentCount);

    // Party, factions, alignment, experience and journal.
    std::int32_t ExecuteCommandChangeFaction(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandAdjustAlignment(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandAdjustReputation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandDestroyObject(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandAddJournalQuestEntry(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandAddClassToCreature(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGrantAreaExperience(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandCopyHeadAppearance(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandChangeFactionToCreature(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandStandingPartySlot(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandJournalNote(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandMoveAreaFactionMembers(std::int32_t command, std::int32_t argumentCount);

    // Creature statistics and saving throws.
    std::int32_t ExecuteCommandCreatureStatistic(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSavingThrow(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetCanDamage(std::int32_t command, std::int32_t argumentCount);

    // Talents.
    std::int32_t ExecuteCommandGetCreatureHasTalent(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetCreatureTalent(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandTalentValue(std::int32_t command, std::int32_t argumentCount);

    // Object state, positions and distances.
    std::int32_t ExecuteCommandObjectState(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetArea(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetFacing(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandObjectDistance(std::int32_t command, std::int32_t argumentCount);
    // Two locations made from the same place are equal only if all six floats match exactly, so a
    // script comparing them gets 0 after the smallest move or turn.
    std::int32_t ExecuteCommandGetLocation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandLocationValue(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetFacingAwayFrom(std::int32_t command, std::int32_t argumentCount);

    // Merchants' screens.
    std::int32_t ExecuteCommandOpenStore(std::int32_t command, std::int32_t argumentCount);

    // The track-racing and turret mini-game.
    // One handler for each command of the value table, its row given.
    template <std::size_t row>
    std::int32_t ExecuteCommandMiniGameValue(std::int32_t command, std::int32_t argumentCount);
    // Takes the row numbers as a template pack, so each row can be turned into its own instance of
    // ExecuteCommandMiniGameValue. A sequence of 0, 1, 2 stands for three distinct handlers, each
    // with its row fixed at compile time, and all of them fit the table because the row is not
    // part of the signature.
    template <std::size_t... rows>
    void RegisterMiniGameValueCommands(std::index_sequence<rows...>);
    // Once registered for a number this counts as a built handler, so such a command is not
    // reported by GetUnbuiltCommands.
    std::int32_t ExecuteCommandMGNoEffect(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandGetMGObjectByModelName(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandMGObjectAnimation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandAdjustMGFollowerHitPoints(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandMGReaction(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetMGClipPlanes(std::int32_t command, std::int32_t argumentCount);
    // Client presentation: fades, cameras, movies, rumble, sound and the
    // renderer's settings.
    std::int32_t ExecuteCommandRumblePattern(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandDisplayScriptFeedback(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetCreatureWeaponsPowered(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetConversationCamera(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetCameraMode(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetConversationTurnLock(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetRenderOverlayPass(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandRemoveFromFactionMembers(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandFade(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandPlayMovie(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandPlayRoomAnimation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetAreaFogColor(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandConversationPresentation(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandDelayPlayerInteraction(std::int32_t command, std::int32_t argumentCount);
    // The declaration alone does not require a body. The body is needed at link time as soon as a
    // pass takes the handler's address to register it.
    std::int32_t ExecuteCommandClientSetting(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandSetMusicVolume(std::int32_t command, std::int32_t argumentCount);
    std::int32_t ExecuteCommandIsMoviePlaying(std::int32_t command, std::int32_t argumentCount);
    // A handler that no pass registers is unreachable for scripts, and its command stays on the
    // fallback. GetUnbuiltCommands is the quick way to notice this after adding one.
    std::int32_t ExecuteCommandQueueMovie(std::int32_t command, std::int32_t argumentCount);

    // Borrowed and possibly null. It has to outlive this object's use of it, and it is tested
    // before each script start is passed on.
    CQVSAIMaster* m_aiMaster = nullptr;
    // Belongs to the implementer and not to one script run, so a later run sees the value an
    // earlier one stored. Filling the command table again does not reset it.
    std::int32_t m_executeScriptParameter = 0;
    // Null until FillCommandTable allocates kCommandCount entries, indexed directly by command
    // number. The array does not carry its length, so code that indexes it has to check the range
    // itself, as DispatchCommand does.
    std::unique_ptr<ScriptCommandHandler[]> m_table;
};
