/*
 * Turns a conversation's text lines into a DialogSpec, and a DialogSpec into the bytes of a field
 * file. ParseDialogText fills the entry, reply and starting lists; DialogStruct then makes a
 * struct of each node through NodeStruct, which makes its links through LinkStruct, and
 * BuildDialog serialises the result. Entries and replies share one node type, and a flag passed
 * down decides the list name and the link field in which they differ. Links are plain indexes, so
 * a line may link to a node that comes later in the text.
 */
#include "datatools/DialogBuilder.h"

#include <sstream>

#include "datatools/TextStatements.h"
#include "datatools/TlkBuilder.h"

namespace DataTools {

namespace {

constexpr std::uint32_t kNoStringRef = 0xFFFFFFFF;

// The entryLink flag is true only for links held by an entry. ReadLink takes the word "inactive"
// on any link line, so it is here that the value is left out for a reply's links and for the
// starting list.
GffStruct LinkStruct(const DialogLinkSpec& link, bool entryLink)
{
    GffStruct element{0, {GffField::UInt32("Index", link.index)}};
    if (!link.active.empty()) {
        element.fields.push_back(GffField::ResName("Active", link.active));
    }
    if (entryLink && link.displayInactive) {
        element.fields.push_back(GffField::UInt8("DisplayInactive", *link.displayInactive));
    }
    return element;
}

// Tests whether a value is present, not what it is: a delay set to 0 is written as a "Delay" field
// of 0, while an unset delay leaves the field out. The make callback picks label and field type
// and runs only when there is a value.
template <typename T, typename Make>
void AddIfSet(GffStruct& node, const std::optional<T>& value, Make make)
{
    if (value) {
        node.fields.push_back(make(*value));
    }
}

// An empty string stands for an absent field here, so a node cannot carry, say, an empty
// "Speaker". The resName flag chooses between a resource name field and a plain text field for the
// same string.
void AddIfNotEmpty(GffStruct& node, const char* label, const std::string& value, bool resName)
{
    if (!value.empty()) {
        node.fields.push_back(resName ? GffField::ResName(label, value) : GffField::Text(label, value));
    }
}

GffStruct NodeStruct(const DialogNodeSpec& spec, bool entry)
{
    // The text is written even when empty, unlike the names below, so every node struct has a
    // "Text" field.
    GffStruct node{0, {GffField::LocText("Text", kNoStringRef, {{0, spec.text}})}};
    AddIfNotEmpty(node, "Speaker", spec.speaker, false);
    AddIfNotEmpty(node, "Script", spec.script, true);
    AddIfNotEmpty(node, "Sound", spec.sound, true);
    AddIfNotEmpty(node, "VO_ResRef", spec.voiceOver, true);
    AddIfNotEmpty(node, "Listener", spec.listener, false);
    // The entry number means nothing without its quest, so the two are written or left out
    // together; a questEntry set with an empty quest is ignored.
    if (!spec.quest.empty()) {
        node.fields.push_back(GffField::Text("Quest", spec.quest));
        node.fields.push_back(GffField::UInt32("QuestEntry", spec.questEntry));
    }
    AddIfSet(node, spec.delay, [](std::uint32_t v) { return GffField::UInt32("Delay", v); });
    AddIfSet(node, spec.waitFlags, [](std::uint32_t v) { return GffField::UInt32("WaitFlags", v); });
    AddIfSet(node, spec.plotIndex, [](std::int32_t v) { return GffField::Int32("PlotIndex", v); });
    AddIfSet(node, spec.plotXPPercentage, [](float v) { return GffField::Float("PlotXPPercentage", v); });
    AddIfSet(node, spec.soundExists, [](std::uint8_t v) { return GffField::UInt8("SoundExists", v); });
    AddIfSet(node, spec.fadeType, [](std::uint8_t v) { return GffField::UInt8("FadeType", v); });
    AddIfSet(node, spec.fadeLength, [](float v) { return GffField::Float("FadeLength", v); });
    AddIfSet(node, spec.fadeDelay, [](float v) { return GffField::Float("FadeDelay", v); });
    AddIfSet(node, spec.fadeColour,
             [](const std::array<float, 3>& v) { return GffField::Vector("FadeColor", v[0], v[1], v[2]); });
    AddIfSet(node, spec.cameraAngle, [](std::uint32_t v) { return GffField::UInt32("CameraAngle", v); });
    AddIfSet(node, spec.cameraId, [](std::int32_t v) { return GffField::Int32("CameraID", v); });
    AddIfSet(node, spec.fieldOfView, [](float v) { return GffField::Float("CamFieldOfView", v); });
    if (!spec.animations.empty()) {
        std::vector<GffStruct> animations;
        for (const DialogAnimationSpec& animation : spec.animations) {
            animations.push_back(GffStruct{0,
                                           {GffField::Text("Participant", animation.participant),
                                            GffField::UInt16("Animation", animation.animation)}});
        }
        node.fields.push_back(GffField::List("AnimList", std::move(animations)));
    }
    std::vector<GffStruct> links;
    for (const DialogLinkSpec& link : spec.links) {
        links.push_back(LinkStruct(link, entry));
    }
    // The list is written even for a node without links. Its name follows the direction of the
    // links: an entry lists replies, a reply lists entries.
    node.fields.push_back(GffField::List(entry ? "RepliesList" : "EntriesList", std::move(links)));
    return node;
}

// "<index> [active <script>] [inactive]".
bool ReadLink(std::istringstream& words, DialogLinkSpec& link)
{
    // The index must come first, but the words after it may come in either order. "3 active k_test
    // inactive" gives index 3, condition "k_test" and displayInactive 1, and a bare "3" leaves
    // both options unset.
    if (!(words >> link.index)) {
        return false;
    }
    for (std::string word; words >> word;) {
        if (word == "active" && (words >> link.active) && link.active.size() <= 16) {
            continue;
        }
        if (word == "inactive") {
            link.displayInactive = 1;
            continue;
        }
        // An unknown word, an "active" with no name after it and a condition name over 16
        // characters all end here, because the first test falls through when any part of it fails.
        return false;
    }
    return true;
}

} // namespace

GffStruct DialogStruct(const DialogSpec& dialog)
{
    GffStruct root;
    std::vector<GffStruct> entries;
    for (const DialogNodeSpec& entry : dialog.entries) {
        entries.push_back(NodeStruct(entry, true));
    }
    std::vector<GffStruct> replies;
    for (const DialogNodeSpec& reply : dialog.replies) {
        replies.push_back(NodeStruct(reply, false));
    }
    std::vector<GffStruct> starting;
    for (const DialogLinkSpec& link : dialog.starting) {
        starting.push_back(LinkStruct(link, false));
    }
    // This assignment replaces the whole field list, so it has to come before the optional fields
    // that are appended below. The three node and link lists are written even when empty.
    root.fields = {GffField::List("EntryList", std::move(entries)), GffField::List("ReplyList", std::move(replies)),
                   GffField::List("StartingList", std::move(starting)),
                   GffField::UInt32("DelayEntry", dialog.delayEntry), GffField::UInt32("DelayReply", dialog.delayReply),
                   GffField::Int32("ConversationType", dialog.conversationType),
                   GffField::UInt8("ComputerType", dialog.computerType),
                   GffField::UInt8("AnimatedCut", dialog.animatedCut),
                   GffField::UInt8("UnequipItems", dialog.unequipItems),
                   GffField::UInt8("UnequipHItem", dialog.unequipHeldItem)};
    AddIfNotEmpty(root, "EndConversation", dialog.endScript, true);
    AddIfNotEmpty(root, "EndConverAbort", dialog.abortScript, true);
    AddIfNotEmpty(root, "CameraModel", dialog.cameraModel, true);
    AddIfNotEmpty(root, "AmbientTrack", dialog.ambientTrack, true);
    AddIfSet(root, dialog.skippable, [](std::uint8_t v) { return GffField::UInt8("Skippable", v); });
    if (!dialog.stunts.empty()) {
        std::vector<GffStruct> stunts;
        for (const DialogStuntSpec& stunt : dialog.stunts) {
            stunts.push_back(GffStruct{
                0, {GffField::Text("Participant", stunt.participant), GffField::ResName("StuntModel", stunt.model)}});
        }
        root.fields.push_back(GffField::List("StuntList", std::move(stunts)));
    }
    return root;
}

std::string BuildDialog(const DialogSpec& dialog)
{
    return BuildGff("DLG ", DialogStruct(dialog));
}

// Fills dialog as the lines are read, without clearing it first: nodes are appended to those
// already there, and a refused line leaves the earlier ones in place. Callers should pass a fresh
// spec and drop it on failure. Animations, stunts, the camera model, the ambient track and several
// other settings have no statement and can only be set in code.
bool ParseDialogText(const std::string& text, DialogSpec& dialog, std::string& error)
{
    // The node that later statements add to, whether entry or reply. It points into a vector that
    // may reallocate when it grows, so each branch that appends a node must set it again at once,
    // as both do.
    DialogNodeSpec* node = nullptr;
    return ForEachStatement(text, error, [&](const std::string& keyword, std::istringstream& words) {
        std::string word;
        if (keyword == "entry") {
            dialog.entries.emplace_back();
            node = &dialog.entries.back();
            if (!(words >> node->speaker)) {
                return false;
            }
            // An empty speaker makes NodeStruct leave out the "Speaker" field. The dash is needed
            // because the first word of the line is otherwise taken as the speaker, even when it
            // belongs to the text.
            if (node->speaker == "-") {
                node->speaker.clear();
            }
            node->text = UnescapeLineFeeds(RestOfStatement(words));
            return true;
        }
        if (keyword == "reply") {
            dialog.replies.emplace_back();
            node = &dialog.replies.back();
            node->text = UnescapeLineFeeds(RestOfStatement(words));
            return true;
        }
        if (keyword == "start") {
            DialogLinkSpec link;
            if (!ReadLink(words, link)) {
                return false;
            }
            dialog.starting.push_back(link);
            return true;
        }
        if (keyword == "type") {
            if (!(words >> dialog.conversationType))
                return false;
            // A terminal's conversation may name its style.
            std::uint32_t style = 0;
            // Read as a wide integer because extracting into a std::uint8_t would take a single
            // character, turning "1" into 49. The range test then refuses 256 and above instead of
            // letting the cast wrap, and without a style computerType keeps its value.
            if (words >> style) {
                if (style > 255)
                    return false;
                dialog.computerType = static_cast<std::uint8_t>(style);
            }
            return true;
        }
        if (keyword == "end" || keyword == "abort") {
            // These two scripts belong to the conversation, so they are handled before the test
            // for an open node and may stand anywhere in the text.
            if (!(words >> word) || word.size() > 16) {
                return false;
            }
            (keyword == "end" ? dialog.endScript : dialog.abortScript) = word;
            return true;
        }
        // Every other statement belongs to the node above.
        if (node == nullptr) {
            return false;
        }
        if (keyword == "link") {
            DialogLinkSpec link;
            if (!ReadLink(words, link)) {
                return false;
            }
            node->links.push_back(link);
            return true;
        }
        if (keyword == "quest") {
            return static_cast<bool>(words >> node->quest >> node->questEntry);
        }
        if (keyword == "delay") {
            std::uint32_t delay = 0;
            if (!(words >> delay)) {
                return false;
            }
            node->delay = delay;
            return true;
        }
        if (keyword == "listener") {
            return static_cast<bool>(words >> node->listener);
        }
        if (keyword == "camera") {
            // "camera <angle> [<static camera id>]".
            std::uint32_t angle = 0;
            if (!(words >> angle)) {
                return false;
            }
            node->cameraAngle = angle;
            std::int32_t id = 0;
            // The id is optional: when none is read, cameraId stays unset and no "CameraID" field
            // is written, which differs from an id of 0.
            if (words >> id) {
                node->cameraId = id;
            }
            return true;
        }
        if (keyword == "fade") {
            // "fade <type> <delay> <length> [<red> <green> <blue>]".
            unsigned type = 0;
            float delay = 0.0f;
            float length = 0.0f;
            // The text gives the delay before the length: "fade 3 0.5 2" sets type 3, a delay of
            // 0.5 and a length of 2. Nothing is stored until all three are read and the type is
            // known to fit a byte.
            if (!(words >> type >> delay >> length) || type > 255) {
                return false;
            }
            node->fadeType = static_cast<std::uint8_t>(type);
            node->fadeDelay = delay;
            node->fadeLength = length;
            std::array<float, 3> colour{};
            // The colour is stored only when all three components were read, so fadeColour is
            // never half filled.
            if (words >> colour[0] >> colour[1] >> colour[2]) {
                node->fadeColour = colour;
            }
            return true;
        }
        // The remaining statements each take one name of at most 16 characters, so it is read and
        // measured once before the keyword is looked at. A new statement with other arguments must
        // be handled above this point.
        if (!(words >> word) || word.size() > 16) {
            return false;
        }
        if (keyword == "script") {
            node->script = word;
        } else if (keyword == "sound") {
            node->sound = word;
        } else if (keyword == "voice") {
            node->voiceOver = word;
        } else {
            return false;
        }
        return true;
    });
}

} // namespace DataTools
