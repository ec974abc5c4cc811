// Fuzzes the conversation reader. An input is a "DLG " file read with and
// without its replies; every link of what loaded is followed into the list
// it points at, so that an index the reader let through past its list shows
// as a fault, and the one-liner and starting-entry choices walk the lists
// with no owner.
#include <cstdint>

#include "ArchiveFuzzing.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "server/app/CQVSDialog.h"

namespace {

constexpr std::uint16_t kTypeDlg = 2029;

// Every character of the node's text forms, as the panel would show them.
std::uint32_t TouchText(const CQVSDialogNode& node)
{
    std::uint32_t sum = 0;
    for (std::uint32_t form = 0; form < node.text.formCount; ++form) {
        for (std::uint32_t at = 0; at < node.text.forms[form].length; ++at) {
            sum += static_cast<unsigned char>(node.text.forms[form].chars[at]);
        }
    }
    return sum;
}

// Touches every node each link names, and every text.
std::uint32_t FollowLinks(const CQVSDialog& dialog, bool withReplies)
{
    std::uint32_t sum = 0;
    for (const CQVSDialogLink& link : dialog.startingList) {
        sum += dialog.entries.at(link.index).waitFlags;
    }
    for (const CQVSDialogNode& entry : dialog.entries) {
        for (const CQVSDialogLink& link : entry.links) {
            sum += withReplies ? dialog.replies.at(link.index).delay : link.index;
        }
        sum += static_cast<std::uint32_t>(entry.animations.size()) + TouchText(entry);
    }
    for (const CQVSDialogNode& reply : dialog.replies) {
        sum += TouchText(reply);
        for (const CQVSDialogLink& link : reply.links) {
            sum += dialog.entries.at(link.index).delay;
        }
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ArchiveFuzzing::SetUp();
    static CExoResourceManager manager(64 * 1024 * 1024);
    SetExoResourceManager(&manager);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ArchiveFuzzing::WriteOnly("input.dlg", data, size);
    CExoResourceManager* const manager = GetExoResourceManager();
    manager->AddDirectorySource("FUZZ:");
    for (const std::int32_t withReplies : {1, 0}) {
        CResGFF file(kTypeDlg, CExoText("DLG "), CResName("input"));
        CQVSDialog dialog;
        if (dialog.Load(file, withReplies)) {
            volatile std::uint32_t sink = FollowLinks(dialog, withReplies != 0);
            (void)sink;
            CQVSDialog::OneLiner line;
            dialog.GetOneLiner(kInvalidObjectId, line);
            dialog.GetStartingEntry(kInvalidObjectId);
            dialog.NextCameraAngle();
        }
    }
    manager->DeleteDirectorySource("FUZZ:");
    return 0;
}
