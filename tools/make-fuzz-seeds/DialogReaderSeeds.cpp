// Seeds of the conversation reader fuzz target: a conversation with
// conditions, inactive replies, animations, cameras, fades, voices and
// stunts, and one of bare nodes.
#include "FuzzSeeds.h"
#include "datatools/DialogBuilder.h"

namespace {

// Builds one conversation that fills many of the optional fields and one that leaves nearly all at
// their defaults.
std::vector<std::string> DialogReaderSeeds()
{
    DataTools::DialogSpec full;
    DataTools::DialogNodeSpec greeting;
    greeting.text = "Greetings";
    greeting.speaker = "fz_owner";
    greeting.delay = 0xFFFFFFFF;
    greeting.voiceOver = "fz_vo_greeting";
    greeting.cameraAngle = 6;
    greeting.cameraId = 2;
    greeting.fieldOfView = 50.0f;
    greeting.fadeType = 3;
    greeting.fadeLength = 1.5f;
    greeting.quest = "fz_quest";
    greeting.questEntry = 10;
    greeting.animations = {{"PLAYER", 30}, {"fz_mate", 31}};
    // An entry's links are indexes into the replies, and a reply's links are indexes into the
    // entries. Here 0 leads to "Yes" and 1 to "No"; "Yes" links to 1, the farewell, and "No" links
    // nowhere, so that branch ends.
    greeting.links = {{0, "fz_cond"}, {1, "", 1}};
    DataTools::DialogNodeSpec farewell;
    farewell.text = "Farewell";
    farewell.sound = "fz_bell";
    DataTools::DialogNodeSpec yes;
    yes.text = "Yes";
    yes.links = {{1}};
    DataTools::DialogNodeSpec no;
    no.text = "No";
    // The nodes are copied here, so they must be complete by now. Their order is what the link
    // indexes count on.
    full.entries = {greeting, farewell};
    full.replies = {yes, no};
    full.starting = {{0, "fz_start"}, {1}};
    full.stunts = {{"OWNER", "fz_stunt"}};
    full.endScript = "fz_end";
    full.conversationType = 2;

    // The smallest conversation that still has somewhere to start: one default entry, no replies,
    // and a start at index 0.
    DataTools::DialogSpec bare;
    bare.entries = {DataTools::DialogNodeSpec{}};
    bare.starting = {{0}};
    return {DataTools::BuildDialog(full), DataTools::BuildDialog(bare)};
}

} // namespace

ZEL_FUZZ_SEEDS("dialog_reader", DialogReaderSeeds);
