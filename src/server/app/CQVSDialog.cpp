// The conversation's least form: it reads a "DLG " file and keeps its
// owner, participants and flags; it has no nodes of its own yet, so it
// starts nowhere and ends at once.
#include "server/app/CQVSDialog.h"

#include <algorithm>

#include "resources/CResGFF.h"
#include "script/CScriptVirtualMachine.h"

bool CQVSDialog::Load(const CResGFF& file)
{
    CResGFFStruct root;
    return file.IsLoaded() && file.GetRootStruct(root);
}

void CQVSDialog::SetOwner(ObjectId ownerId, std::int32_t value)
{
    owner = ownerId;
    startValue = value;
}

std::int32_t CQVSDialog::GetStartingEntry()
{
    return -1;
}

std::int32_t CQVSDialog::RunEntry(std::int32_t, std::int32_t& outcome)
{
    outcome = 0;
    return 0;
}

std::int32_t CQVSDialog::CollectReplies()
{
    return 0;
}

std::int32_t CQVSDialog::SelectReply(std::int32_t)
{
    return 0;
}

std::int32_t CQVSDialog::RemoveParticipant(ObjectId participant)
{
    const auto found = std::find_if(participants.begin(), participants.end(), [participant](const Participant& p) {
        return p.playerCreature == participant || p.partner == participant;
    });
    if (found == participants.end()) {
        return 0;
    }
    participants.erase(found);
    return 1;
}

void CQVSDialog::RunEndScript(ObjectId)
{
    owner = kInvalidObjectId;
}

bool CQVSDialog::GetOneLiner(ObjectId, OneLiner&)
{
    return false;
}

void CQVSDialog::RunLineScript(const OneLiner& line, ObjectId self)
{
    CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
    const CExoText name = line.script.GetText();
    if (machine != nullptr && !name.IsEmpty()) {
        machine->RunNamedScript(name, self, 1);
    }
}
