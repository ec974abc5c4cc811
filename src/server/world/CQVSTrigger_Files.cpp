// A trigger's files: the "UTT " template and the instance file's entry, with
// the outline ("Geometry") relative to the trigger's position.
#include <cstdio>

#include "exobase/CExoSystem.h"
#include "exobase/Quaternion.h"
#include "resources/C2DA.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/GffFloatTriple.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/FixedObjectEvents.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAutoRemoveKey{"AutoRemoveKey"};
constinit const CResGFFLabel kLabelCreatorId{"CreatorId"};
constinit const CResGFFLabel kLabelCursor{"Cursor"};
constinit const CResGFFLabel kLabelDetectDCMod{"DetectDCMod"};
constinit const CResGFFLabel kLabelDisarmDCMod{"DisarmDCMod"};
constinit const CResGFFLabel kLabelFaction{"Faction"};
constinit const CResGFFLabel kLabelGeometry{"Geometry"};
constinit const CResGFFLabel kLabelHighlightHeight{"HighlightHeight"};
constinit const CResGFFLabel kLabelKeyName{"KeyName"};
constinit const CResGFFLabel kLabelLinkedTo{"LinkedTo"};
constinit const CResGFFLabel kLabelLinkedToFlags{"LinkedToFlags"};
constinit const CResGFFLabel kLabelLinkedToModule{"LinkedToModule"};
constinit const CResGFFLabel kLabelLoadScreenID{"LoadScreenID"};
constinit const CResGFFLabel kLabelLocalizedName{"LocalizedName"};
constinit const CResGFFLabel kLabelPointX{"PointX"};
constinit const CResGFFLabel kLabelPointY{"PointY"};
constinit const CResGFFLabel kLabelPointZ{"PointZ"};
constinit const CResGFFLabel kLabelPortrait{"Portrait"};
constinit const CResGFFLabel kLabelPortraitId{"PortraitId"};
constinit const CResGFFLabel kLabelSetByPlayerParty{"SetByPlayerParty"};
constinit const CResGFFLabel kLabelTag{"Tag"};
constinit const CResGFFLabel kLabelTransitionDestination{"TransitionDestination"};
constinit const CResGFFLabel kLabelTrapDetectable{"TrapDetectable"};
constinit const CResGFFLabel kLabelTrapDisarmable{"TrapDisarmable"};
constinit const CResGFFLabel kLabelTrapOneShot{"TrapOneShot"};
constinit const CResGFFLabel kLabelTrapType{"TrapType"};
constinit const CResGFFLabel kLabelType{"Type"};

// SaveToGff gives this struct id to the list elements it appends under "Geometry", and
// ReadGeometry passes over an element with another id, so both sides must use the same number.
constexpr std::uint32_t kPointStructId = 3;
// A PortraitId below this is taken as a number, so 0xFFFD still counts; 0xFFFE and 0xFFFF send the
// read to the "Portrait" resource name instead.
constexpr std::uint16_t kFirstReservedPortrait = 0xFFFE;

} // namespace

// Returns 0 when the template can't be loaded or has no root struct, and then no field of the
// trigger has changed. Otherwise the result is that of ReadFields, which is 1.
std::int32_t CQVSTrigger::ReadTemplate(const CResName& name)
{
    CResGFF file(kResourceType, CExoText(kFileType), name);
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return 0;
    }
    return ReadFields(file, root);
}

// The two names are touched only when their labels are present, so a file without them keeps the
// link the trigger already has. The flags have no such guard and fall back to 0. A name that
// PlainLinkName refuses becomes empty, which RunAreaTransition treats as no link when it is the
// module's.
void CQVSTrigger::ReadLinkFields(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    const CExoText link = file.ReadText(gffStruct, kLabelLinkedTo, found, CExoText());
    if (found) {
        linkedTo = FixedObjectEvents::PlainLinkName(link, "CQVSTrigger", "LinkedTo");
    }
    linkedToFlags = file.ReadUInt8(gffStruct, kLabelLinkedToFlags, found, 0);
    const CResName linkedModule = file.ReadResName(gffStruct, kLabelLinkedToModule, found, CResName());
    if (found) {
        linkedToModule = FixedObjectEvents::PlainLinkName(linkedModule.GetText(), "CQVSTrigger", "LinkedToModule");
    }
}

// Fields follow one of three rules when their label is missing: some keep the value held, because
// it is passed as the default or guarded by found; others, such as the key name and the two trap
// flags, go back to empty or 0. Check which rule a field follows before reading a second file into
// the same trigger. The order matters too: the trap type comes before the table lookup, the pose
// before the outline, and the tag before the module registration.
std::int32_t CQVSTrigger::ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    const std::uint16_t portraitId = file.ReadUInt16(gffStruct, kLabelPortraitId, found, kNoPortrait);
    if (portraitId < kFirstReservedPortrait) {
        SetPortraitId(portraitId);
    } else {
        SetPortraitResName(file.ReadResName(gffStruct, kLabelPortrait, found, CResName()));
    }
    SetCreator(file.ReadUInt32(gffStruct, kLabelCreatorId, found, kInvalidObjectId));
    // Reads one script name with the current one as its default, so a file that lacks the label
    // leaves the script as it was. The text passes through CResName on the way in and again in
    // SaveToGff on the way out.
    const auto script = [&](const char* label, CExoText& value) {
        value = file.ReadResName(gffStruct, label, found, CResName(value.GetChars())).GetText();
    };
    script("ScriptHeartbeat", scriptHeartbeat);
    script("ScriptOnEnter", scriptOnEnter);
    script("ScriptOnExit", scriptOnExit);
    script("ScriptUserDefine", scriptUserDefine);
    script("OnTrapTriggered", trap.trapScript);
    script("OnDisarm", trap.disarmScript);
    script("OnClick", onClick);
    trap.trapType = file.ReadUInt8(gffStruct, kLabelTrapType, found, trap.trapType);
    // This comes after both the "OnTrapTriggered" script and the trap type are read, so it works
    // on the values of this file and not on those held before.
    trap.ResolveTrapScript("TrapScript");
    trap.trapOneShot =
        file.ReadUInt8(gffStruct, kLabelTrapOneShot, found, static_cast<std::uint8_t>(trap.trapOneShot));
    ReadLinkFields(file, gffStruct);
    // Read into a local first: the default 0 must not replace the held value when the label is
    // missing.
    const std::uint8_t removeKey = file.ReadUInt8(gffStruct, kLabelAutoRemoveKey, found, 0);
    if (found) {
        autoRemoveKey = removeKey;
    }
    const CExoText newTag = file.ReadText(gffStruct, kLabelTag, found, CExoText());
    if (found) {
        // The old registration has to go while tag still holds the old text; after the assignment
        // the module could no longer be asked for the entry under that name. The new tag is kept
        // in lower case, so "Gate_01" becomes "gate_01", and is registered at the end.
        UnregisterTag();
        tag = newTag.ToLower();
    }
    name = file.ReadLocText(gffStruct, kLabelLocalizedName, found, CExoLocText());
    const std::uint32_t newFaction = file.ReadUInt32(gffStruct, kLabelFaction, found, 0);
    if (found) {
        faction = newFaction;
    }
    keyName = file.ReadText(gffStruct, kLabelKeyName, found, CExoText());
    trap.trapDisarmable = file.ReadUInt8(gffStruct, kLabelTrapDisarmable, found, 0);
    trap.trapDetectable = file.ReadUInt8(gffStruct, kLabelTrapDetectable, found, 0);
    // The difficulties settle in three layers: the value held, then the table row of the trap
    // type, then the file's own field. With 10 held, 15 in the table and no field in the file the
    // result is 15; with a field of 22 it is 22. Without a table, or where the row has no number,
    // the held value passes on to the file read as its default.
    if (const C2DA* const traps = GetRulesTable(CQVRulesTableSet::Traps)) {
        std::int32_t value = 0;
        if (traps->GetInt(trap.trapType, "DisarmDCMod", value)) {
            disarmDCMod = value;
        }
        if (traps->GetInt(trap.trapType, "DetectDCMod", value)) {
            detectDCMod = value;
        }
    }
    // A trap a creature set carries the difficulties its roll gave it; a
    // saved one keeps them.
    disarmDCMod = file.ReadInt32(gffStruct, kLabelDisarmDCMod, found, disarmDCMod);
    detectDCMod = file.ReadInt32(gffStruct, kLabelDetectDCMod, found, detectDCMod);
    cursor = file.ReadUInt8(gffStruct, kLabelCursor, found, 0);
    SetPortraitResName(file.ReadResName(gffStruct, kLabelPortrait, found, CResName()));
    transitionDestination = file.ReadLocText(gffStruct, kLabelTransitionDestination, found, transitionDestination);
    // The type comes after the cursor because it overrides it: type 1 forces the transition cursor
    // and type 2 forces 0, whatever "Cursor" said. Any other type, or none, leaves both flags and
    // the cursor just read as they are.
    const std::int32_t type = file.ReadInt32(gffStruct, kLabelType, found, 0);
    if (found && type == 1) {
        isTransition = 1;
        cursor = kCursorTransition;
    } else if (found && type == 2) {
        isTrap = 1;
        cursor = 0;
    }
    const float highlight = file.ReadFloat(gffStruct, kLabelHighlightHeight, found, highlightHeight);
    // Only a positive height is taken, so a stored 0 or a negative number keeps the height held
    // before.
    if (highlight > 0.0f) {
        highlightHeight = highlight;
    }

    // Position and facing are tracked apart, since a file may hold just one of them; the pose part
    // that is missing stays as it is.
    bool hasPosition = false;
    const Vector position = ReadFloatTriple(file, gffStruct, kGffPosition, Vector{}, hasPosition);
    bool hasFacing = false;
    Vector facing = ReadFloatTriple(file, gffStruct, kGffOrientation, Vector{}, hasFacing);
    if (hasFacing) {
        const float squared = facing.x * facing.x + facing.y * facing.y + facing.z * facing.z;
        // A facing whose length is already exactly 1 is left untouched, so normalising adds no
        // rounding to it.
        if (squared != 1.0f) {
            facing.Normalize();
        }
        // The points held move with the trigger from its old pose to the new.
        const Vector oldPosition = GetPosition();
        // Undo takes out the old heading and turn puts in the new one. Both must be worked out
        // before SetPosition and SetOrientation below, as GetPosition and GetOrientation still
        // have to give the old pose here.
        const Quaternion undo = QuaternionFromEulerDegrees(HeadingDegreesOf(GetOrientation()), 0.0f, 0.0f).Inverse();
        const Quaternion turn = QuaternionFromEulerDegrees(HeadingDegreesOf(facing), 0.0f, 0.0f);
        const Vector newPosition = hasPosition ? position : oldPosition;
        for (Vector& point : points) {
            // Each point is made relative to the old position, turned, and set down at the new
            // one. With an unchanged heading, an old position of x 10 and a new one of x 20, a
            // point at x 12 has the offset 2 and lands at x 22.
            const Vector local = RotateVector(turn, RotateVector(undo, point - oldPosition));
            point = Vector{local.x + newPosition.x, local.y + newPosition.y, local.z + newPosition.z};
        }
    }
    if (hasPosition) {
        SetPosition(position, 1);
    }
    if (hasFacing) {
        SetOrientation(facing);
    }
    CResGFFList geometry;
    // The position is already set here, which ReadGeometry needs because it adds it to each point.
    // A file without the list keeps the points turned above, while a list that is present replaces
    // them, even when it is empty.
    if (file.ReadList(geometry, gffStruct, kLabelGeometry)) {
        ReadGeometry(file, gffStruct);
    }
    loadScreenId = file.ReadUInt16(gffStruct, kLabelLoadScreenID, found, 0);
    setByPlayerParty =
        file.ReadUInt8(gffStruct, kLabelSetByPlayerParty, found, static_cast<std::uint8_t>(setByPlayerParty));
    CServerExoApp* const server = GetServerExoApp();
    // Registration waits until the tag is final. With no server or no module running it is
    // skipped, and the read still counts as done.
    if (CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr) {
        module->AddTaggedObject(tag, GetId());
    }
    return 1;
}

// Turns the file's offsets into world positions by adding the trigger's current position, so the
// caller must have set that position first. The heading isn't applied: the offsets are taken as
// already turned.
void CQVSTrigger::ReadGeometry(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    CResGFFList geometry;
    const std::uint32_t count = file.ReadList(geometry, gffStruct, kLabelGeometry) ? file.GetListSize(geometry) : 0;
    // The outline gets its full size at once, so list element n is always written to points[n]. A
    // failed list read gives a count of 0 and empties the outline.
    points.assign(count, Vector{0.0f, 0.0f, 0.0f});
    const Vector& position = GetPosition();
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (!file.GetListItem(element, geometry, index) || file.GetStructId(element) != kPointStructId) {
            continue;
        }
        bool found = false;
        // With the trigger at x 10, a PointX of 2 becomes 12, and a missing coordinate counts as
        // offset 0.
        points[index] = Vector{file.ReadFloat(element, kLabelPointX, found, 0.0f) + position.x,
                               file.ReadFloat(element, kLabelPointY, found, 0.0f) + position.y,
                               file.ReadFloat(element, kLabelPointZ, found, 0.0f) + position.z};
    }
}

// The write stands to the left of "&& ok" on purpose: a failed field marks the result as 0 but the
// later fields are still written. With ok on the left, the first failure would skip them all.
std::int32_t CQVSTrigger::SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    const auto resName = [](const CExoText& text) { return CResName(text.GetChars()); };
    bool ok = file.WriteResName(gffStruct, resName(scriptHeartbeat), "ScriptHeartbeat");
    ok = file.WriteResName(gffStruct, resName(scriptOnEnter), "ScriptOnEnter") && ok;
    ok = file.WriteResName(gffStruct, resName(scriptOnExit), "ScriptOnExit") && ok;
    ok = file.WriteResName(gffStruct, resName(scriptUserDefine), "ScriptUserDefine") && ok;
    ok = file.WriteResName(gffStruct, resName(trap.trapScript), "OnTrapTriggered") && ok;
    ok = file.WriteResName(gffStruct, resName(trap.disarmScript), "OnDisarm") && ok;
    ok = file.WriteResName(gffStruct, resName(onClick), "OnClick") && ok;
    ok = file.WriteUInt8(gffStruct, trap.trapType, "TrapType") && ok;
    ok = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(trap.trapOneShot), "TrapOneShot") && ok;
    ok = file.WriteUInt32(gffStruct, creatorId, "CreatorId") && ok;
    ok = file.WriteText(gffStruct, linkedTo, "LinkedTo") && ok;
    ok = file.WriteUInt8(gffStruct, linkedToFlags, "LinkedToFlags") && ok;
    ok = file.WriteResName(gffStruct, resName(linkedToModule), "LinkedToModule") && ok;
    ok = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(autoRemoveKey), "AutoRemoveKey") && ok;
    ok = file.WriteText(gffStruct, tag, "Tag") && ok;
    ok = file.WriteLocText(gffStruct, name, "LocalizedName") && ok;
    ok = file.WriteUInt32(gffStruct, faction, "Faction") && ok;
    ok = file.WriteUInt8(gffStruct, cursor, "Cursor") && ok;
    ok = file.WriteText(gffStruct, keyName, "KeyName") && ok;
    ok = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(trap.trapDisarmable), "TrapDisarmable") && ok;
    ok = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(trap.trapDetectable), "TrapDetectable") && ok;
    // Just one of the two portrait fields is written, which is the choice ReadFields makes from
    // the number when it loads the file.
    if (GetPortraitId() == kNoPortrait) {
        ok = file.WriteResName(gffStruct, GetPortraitResName(), "Portrait") && ok;
    } else {
        ok = file.WriteUInt16(gffStruct, GetPortraitId(), "PortraitId") && ok;
    }
    // A trigger with both flags set is saved as a transition, since that flag is tested first.
    ok = file.WriteInt32(gffStruct, isTransition != 0 ? 1 : (isTrap != 0 ? 2 : 0), "Type") && ok;
    ok = file.WriteFloat(gffStruct, highlightHeight, "HighlightHeight") && ok;
    const Vector& position = GetPosition();
    ok = WriteFloatTriple(file, gffStruct, kGffPosition, position) && ok;
    ok = WriteFloatTriple(file, gffStruct, kGffOrientation, GetOrientation()) && ok;
    CResGFFList geometry;
    ok = file.WriteList(geometry, gffStruct, "Geometry") && ok;
    for (const Vector& point : points) {
        CResGFFStruct element;
        // Without an element there is nowhere to put the coordinates, so this failure ends the
        // save at once, unlike a failed field.
        if (!file.AppendListItem(element, geometry, kPointStructId)) {
            return 0;
        }
        // The reverse of ReadGeometry: a point at x 12 on a trigger at x 10 is stored as 2, and
        // loading adds the 10 again.
        ok = file.WriteFloat(element, point.x - position.x, "PointX") && ok;
        ok = file.WriteFloat(element, point.y - position.y, "PointY") && ok;
        ok = file.WriteFloat(element, point.z - position.z, "PointZ") && ok;
    }
    ok = file.WriteUInt16(gffStruct, loadScreenId, "LoadScreenID") && ok;
    ok = file.WriteLocText(gffStruct, transitionDestination, "TransitionDestination") && ok;
    ok = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(setByPlayerParty), "SetByPlayerParty") && ok;
    // These are the final difficulties, not the table's, so on the next load they win over the row
    // of the trap type.
    ok = file.WriteInt32(gffStruct, disarmDCMod, "DisarmDCMod") && ok;
    ok = file.WriteInt32(gffStruct, detectDCMod, "DetectDCMod") && ok;
    return ok ? 1 : 0;
}
