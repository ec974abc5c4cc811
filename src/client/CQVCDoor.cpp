/*
 * Gives the client's door its model, keeps its state and sends the open and bash actions on as
 * messages. The actions change nothing on the door itself, and without a message object they do
 * nothing; the state changes only through SetState. StateOfAnimation turns an animation number
 * into a state that SetState accepts, or into -1, which SetState ignores.
 */
#include "client/CQVCDoor.h"

#include <string>

#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "exobase/CExoSystem.h"
#include "resources/C2DA.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVSDoor.h"

CQVCDoor::CQVCDoor() : CQVCObject(kObjectTypeDoor) {}

bool CQVCDoor::LoadDoorModel(std::uint8_t doorType, std::uint8_t genericType)
{
    const bool typed = doorType != 0;
    const C2DA* const table =
        GetRulesTable(typed ? CQVRulesTableSet::DoorTypes : CQVRulesTableSet::GenericDoors);
    const int row = typed ? doorType : genericType;
    CExoText model;
    // A missing table and a row without a model end in the same warning, which names the kind of
    // row and its number.
    if (table == nullptr || !table->GetString(row, CExoText(typed ? "Model" : "ModelName"), model)) {
        const std::string warning = "Door " + GetWarningName() + ": the " +
                                    (typed ? "door type" : "generic door") + " row " + std::to_string(row) +
                                    " names no model";
        ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        return false;
    }
    return LoadModel(model, CQVCAnimBase::kPartModel, kModelKind);
}

void CQVCDoor::SetState(std::int32_t state)
{
    if (state < 0 || state > kMaxState) {
        return;
    }
    m_state = state;
    // The copy shows the door in its new state at once, with no swing to
    // wait for: the server's door is there now too, and its walkmesh
    // follows (an open door lets walkers through).
    CGameObject* const original = GetServerObject();
    // A door without a server object, or whose server object is not a door, still keeps the new
    // state.
    if (CQVSDoor* const door = original != nullptr ? original->AsServerDoor() : nullptr) {
        door->CommitOpenState();
    }
}

// A door in state 0 that plays 10050 already counts as open, while a destroyed one in state 3 does
// not unless it plays an open animation.
bool CQVCDoor::IsOpen() const
{
    const std::int32_t animation = GetCurrentAnimation();
    return m_state == 1 || m_state == 2 || animation == kAnimationOpenOneWay || animation == kAnimationOpenOtherWay;
}

void CQVCDoor::ActionOpenDoor(CClientExoApp& client, std::uint32_t, CQVCCreature*)
{
    const std::int32_t animation = GetCurrentAnimation();
    // Only the animation decides the code, not the stored state: a door playing 10050 or 10051
    // sends 10022, and any other sends 10021.
    const bool shownOpen = animation == kAnimationOpenOneWay || animation == kAnimationOpenOtherWay;
    if (CQVCMessage* const message = client.GetMessage())
        message->SendInputDoor(GetId(), shownOpen ? kCodeShownOpen : kCodeShownClosed);
}

void CQVCDoor::ActionBashDoor(CClientExoApp& client, std::uint32_t, CQVCCreature*)
{
    if (CQVCMessage* const message = client.GetMessage())
        message->SendInputAttack(GetId(), 0);
}

std::int32_t CQVCDoor::StateOfAnimation(std::int32_t animation)
{
    switch (animation) {
    case kAnimationClosed:
        return 0;
    case kAnimationOpenOneWay:
        return 1;
    case kAnimationOpenOtherWay:
        return 2;
    case 10072:
        return 3;
    default:
        return -1;
    }
}
