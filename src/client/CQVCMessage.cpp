/*
 * Routes one received server message to the handler of its family, and puts the header on messages
 * going back to the server. Both directions use the same header: a direction mark, the major and
 * the minor. Incoming bodies pass through the read state inherited from CQVMessage, so a handler
 * gets only the minor and takes its fields from the current read position. An outgoing body must
 * be begun and written before Send finishes it, while SendEmpty needs no write begun.
 */
#include "client/CQVCMessage.h"

#include <array>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "net/CNetLayer.h"
#include "net/MessageMajor.h"

namespace {

// The only minor of the combat round family that carries a byte.
constexpr std::uint8_t kCombatRoundByte = 1;
// The info popup's minor that the client takes.
constexpr std::uint8_t kInfoPopupTaken = 2;

} // namespace

bool CQVCMessage::HandleServerMessage(const std::uint8_t* buffer, std::uint32_t length)
{
    // Nothing shorter than the header is ever sent; it is not read at all.
    if (buffer == nullptr || length < kHeaderSize) {
        return false;
    }
    const std::uint8_t kind = buffer[0];
    const std::uint8_t major = buffer[1];
    const std::uint8_t minor = buffer[2];
    // Reading starts behind the header, so a handler's first read gets the first body byte; a
    // message of exactly kHeaderSize bytes gives an empty body. This comes before the direction
    // test, so a message of the wrong kind also replaces the read state.
    BeginRead(buffer + kHeaderSize, length - kHeaderSize, CQVMessage::kNoPlayer, 0);
    if (kind != kServerToClient) {
        return false;
    }
    namespace M = MessageMajor;
    switch (major) {
    case M::ServerStatus:
        return HandleServerStatus(minor);
    case M::Login:
        return HandleLogin(minor);
    case M::Module:
        return HandleModule(minor);
    case M::Area:
        return HandleArea(minor);
    case M::GameObjUpdate:
        return HandleGameObjUpdate(minor);
    case M::CustomToken:
        return HandleCustomToken(minor);
    case M::ClientSideMessage:
        return HandleClientSideMessage(minor);
    case M::PlayerList:
        return HandlePlayerList(minor);
    case M::Character_Download:
        return HandleCharacterDownload(minor);
    case M::LoadBar:
        return HandleLoadBar(minor);
    case M::SaveLoad:
        return HandleSaveLoad(minor);
    case M::ShutDownServer:
        // The received minor is dropped: the handler gets 0 whatever came.
        return HandleShutDownServer(0);
    case M::Chat:
        return HandleChat(minor);
    case M::VoiceChat:
        return HandleVoiceChat(minor);
    case M::Combat_Round:
        // The byte is consumed and its value dropped; every minor of the family counts as handled.
        if (minor == kCombatRoundByte) {
            ReadUInt8(8);
        }
        return true;
    case M::GuiContainer:
        return HandleGuiContainer(minor);
    case M::Journal:
        return HandleJournal(minor);
    case M::Inventory:
        return HandleInventory(minor);
    case M::GuiInventory:
        return HandleGuiInventory(minor);
    case M::Item_Property:
        return HandleItemProperties(minor);
    case M::LevelUp:
        return HandleLevelUpResult(minor);
    case M::ActionProgress:
        return HandleActionProgress(minor);
    case M::GUICharacterSheet:
        return HandleGUICharacterSheet(minor);
    case M::GuiQuickbar:
        return HandleGuiQuickbar(minor);
    case M::PopUpGUIPanel:
        return HandlePopUpGUIPanel(minor);
    case M::Party:
        return HandleParty(minor);
    case M::Camera:
        return HandleCamera(minor);
    case M::Sound:
        return HandleSound(minor);
    case M::Ambient:
        return HandleAmbient(minor);
    case M::MapPin:
        return HandleMapPin(minor);
    case M::SafeProjectile:
        return HandleSafeProjectile(minor);
    case M::DebugInfo:
        return HandleDebugInfo(minor);
    case M::Cheat:
        return HandleCheat(minor);
    case M::GuiInfoPopup:
        // No body field is read here: minor 2 gives true, any other minor false.
        return minor == kInfoPopupTaken;
    case M::CharList:
        return false;
    // Accepted whatever the minor, with the body left unread.
    case M::Dialog:
    case M::QuickChat:
    case M::PlayModuleCharacterList:
        return true;
    default:
        // The families the client does not read (inputs, gold, deaths and
        // the unused codes), and those whose handlers it does not have.
        return false;
    }
}

bool CQVCMessage::SendServerStatusRequest()
{
    return SendEmpty(MessageMajor::ServerStatus, 0);
}

bool CQVCMessage::Send(std::uint8_t major, std::uint8_t minor)
{
    std::uint8_t* buffer = nullptr;
    std::uint32_t length = 0;
    CNetLayer* const net = m_app.GetNetLayer();
    // The network layer is tested first, so without one FinishWrite does not run.
    if (net == nullptr || !FinishWrite(buffer, length)) {
        return false;
    }
    // The header's three bytes lie at the front of the finished buffer and are filled in only now.
    buffer[0] = kClientToServer;
    buffer[1] = major;
    buffer[2] = minor;
    // Only a result of exactly 1 counts as sent.
    return net->SendMessageToPlayer(PLAYERID_SERVER, buffer, length) == 1;
}

bool CQVCMessage::SendEmpty(std::uint8_t major, std::uint8_t minor)
{
    CNetLayer* const net = m_app.GetNetLayer();
    // Built on the stack, apart from the write buffer, so a message begun with BeginWrite is not
    // touched.
    const std::array<std::uint8_t, kHeaderSize> header{kClientToServer, major, minor};
    return net != nullptr && net->SendMessageToPlayer(PLAYERID_SERVER, header.data(), kHeaderSize) == 1;
}
