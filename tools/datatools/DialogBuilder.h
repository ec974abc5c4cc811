// Builder of conversations ("DLG " field files): tests, fuzz seeds and the
// demo data tool describe entries (the lines the owner's side speaks),
// replies (the lines the player picks), the links between them, the
// starting list and the conversation-wide settings, and get the file's
// bytes. A field left unset is not written, so a test can show what its
// absence means. The demo keeps each conversation as lines of text:
//
//   entry <speaker or -> <text...>       opens an entry ("-" the owner)
//   reply <text...>                      opens a reply
//   link <index> [active <script>] [inactive]
//                                        a link of the node above: an entry
//                                        links to replies, a reply to entries
//   start <entry index> [active <script>]
//   script <script>                      the node's script
//   quest <tag> <entry>                  the node's journal update
//   sound <name>  /  voice <name>        the node's "Sound" / "VO_ResRef"
//   delay <seconds>                      the node's own delay
//   listener <tag>
//   camera <angle> [<static camera id>]  the node's "CameraAngle", "CameraID"
//   fade <type> <delay> <length> [<red> <green> <blue>]
//                                        the node's fade ("FadeType" ...)
//   end <script>  /  abort <script>      the end and abort scripts
//   type <conversation type> [<computer type>]
//                                        an entry's or reply's text writes a line feed "\n"
//
// Blank lines and lines starting with "#" are skipped.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "datatools/GffBuilder.h"

namespace DataTools {

struct DialogLinkSpec {
    std::uint32_t index = 0;
    // The condition script ("Active"); not written when empty.
    std::string active{};
    // Written for links of entries to replies only when set.
    std::optional<std::uint8_t> displayInactive{};
};

struct DialogAnimationSpec {
    std::string participant{};
    std::uint16_t animation = 0;
};

struct DialogNodeSpec {
    std::string speaker{};
    // A language-0 string with no talk-table reference.
    std::string text{};
    std::string script{};
    std::string sound{};
    std::string voiceOver{};
    std::string quest{};
    std::uint32_t questEntry = 0;
    std::string listener{};
    std::optional<std::uint32_t> delay{};
    std::optional<std::uint32_t> waitFlags{};
    std::optional<std::int32_t> plotIndex{};
    std::optional<float> plotXPPercentage{};
    std::optional<std::uint8_t> soundExists{};
    std::optional<std::uint8_t> fadeType{};
    std::optional<float> fadeLength{};
    std::optional<float> fadeDelay{};
    std::optional<std::array<float, 3>> fadeColour{};
    std::optional<std::uint32_t> cameraAngle{};
    std::optional<std::int32_t> cameraId{};
    std::optional<float> fieldOfView{};
    std::vector<DialogAnimationSpec> animations{};
    std::vector<DialogLinkSpec> links{};
};

struct DialogStuntSpec {
    std::string participant{};
    std::string model{};
};

struct DialogSpec {
    std::vector<DialogNodeSpec> entries{};
    std::vector<DialogNodeSpec> replies{};
    std::vector<DialogLinkSpec> starting{};
    std::string endScript{};
    std::string abortScript{};
    std::optional<std::uint8_t> skippable{};
    std::uint8_t unequipItems = 0;
    std::uint8_t unequipHeldItem = 0;
    std::vector<DialogStuntSpec> stunts{};
    std::string cameraModel{};
    std::string ambientTrack{};
    std::int32_t conversationType = 0;
    std::uint8_t computerType = 0;
    std::uint8_t animatedCut = 0;
    std::uint32_t delayEntry = 0;
    std::uint32_t delayReply = 0;
};

// The conversation's root struct, for tests that add or change fields.
GffStruct DialogStruct(const DialogSpec& dialog);
std::string BuildDialog(const DialogSpec& dialog);

// False, with the line's number in the error, for a malformed line.
bool ParseDialogText(const std::string& text, DialogSpec& dialog, std::string& error);

} // namespace DataTools
