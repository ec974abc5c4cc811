// The container panel's messages: the server's 25/1, which opens it, and
// the client's 25/2, which tells the server it closed.
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "client/CQVCMessage.h"
#include "net/MessageMajor.h"

namespace {

constexpr std::uint8_t kContainerOpen = 1;
constexpr std::uint8_t kContainerClose = 2;

} // namespace

bool CQVCMessage::HandleGuiContainer(std::uint8_t minor)
{
    // Another minor is refused before anything is read.
    if (minor != kContainerOpen)
        return false;
    const auto container = static_cast<ObjectId>(ReadUInt64());
    const std::int32_t hasItems = ReadInt32(32);
    if (IsReadPastEnd() || HasUnreadData())
        return false;
    // An invalid id or a missing interface opens nothing, yet the message counts as handled
    // because its body was in order.
    if (CClientGuiLink* const gui = m_app.GetCore()->guiDirector; gui != nullptr && container != kInvalidObjectId)
        gui->ShowContainer(container, hasItems);
    return true;
}

// Writes the container's id first and the takeAll bit after it; the server must read them in that
// order. The result is that of the send.
bool CQVCMessage::SendGuiContainerClose(ObjectId container, bool takeAll)
{
    BeginWrite(9, 0, 0);
    WriteUInt64(container);
    WriteBool(takeAll ? 1 : 0);
    return Send(MessageMajor::GuiContainer, kContainerClose);
}
