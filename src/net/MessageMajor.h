// The game messages' families (the major code, byte 1 of a 'P' or 'p'
// message) and the player ids that senders address. Both directions share
// the numbering; which families each side handles is its dispatcher's.
#pragma once

#include <cstdint>

namespace MessageMajor {

constexpr std::uint8_t ServerStatus = 1;
constexpr std::uint8_t Login = 2;
constexpr std::uint8_t Module = 3;
constexpr std::uint8_t Area = 4;
constexpr std::uint8_t GameObjUpdate = 5;
constexpr std::uint8_t Input = 6;
constexpr std::uint8_t Gold = 8;
constexpr std::uint8_t Chat = 9;
constexpr std::uint8_t PlayerList = 10;
// A second code named "Chat" that no sender uses.
constexpr std::uint8_t ChatReserved = 11;
constexpr std::uint8_t Inventory = 12;
constexpr std::uint8_t GuiInventory = 13;
constexpr std::uint8_t Party = 14;
constexpr std::uint8_t Cheat = 15;
constexpr std::uint8_t Camera = 16;
constexpr std::uint8_t CharList = 17;
constexpr std::uint8_t ClientSideMessage = 18;
constexpr std::uint8_t Combat_Round = 19;
constexpr std::uint8_t Dialog = 20;
constexpr std::uint8_t GUICharacterSheet = 21;
constexpr std::uint8_t QuickChat = 22;
constexpr std::uint8_t Sound = 23;
constexpr std::uint8_t Item_Property = 24;
constexpr std::uint8_t GuiContainer = 25;
constexpr std::uint8_t VoiceChat = 26;
constexpr std::uint8_t GuiInfoPopup = 27;
constexpr std::uint8_t Journal = 28;
constexpr std::uint8_t LevelUp = 29;
constexpr std::uint8_t GuiQuickbar = 30;
constexpr std::uint8_t MapPin = 32;
constexpr std::uint8_t DebugInfo = 33;
constexpr std::uint8_t SafeProjectile = 34;
constexpr std::uint8_t PopUpGUIPanel = 36;
constexpr std::uint8_t Death = 37;
constexpr std::uint8_t Ambient = 40;
constexpr std::uint8_t Character_Download = 43;
constexpr std::uint8_t LoadBar = 44;
constexpr std::uint8_t SaveLoad = 45;
constexpr std::uint8_t ShutDownServer = 47;
// The second "LevelUp" code: the action-progress bar.
constexpr std::uint8_t ActionProgress = 48;
constexpr std::uint8_t PlayModuleCharacterList = 49;
constexpr std::uint8_t CustomToken = 50;

} // namespace MessageMajor

// Destinations of CNetLayer::SendMessageToPlayer. The loopback transport
// delivers to its one peer whatever the id; senders still name who a
// message is for.
constexpr std::uint32_t PLAYERID_SERVER = 0xFFFFFFFD;
constexpr std::uint32_t PLAYERID_ALL_PLAYERS = 0xFFFFFFF7;
constexpr std::uint32_t PLAYERID_STATUS_LISTENERS = 0xFFFFFFF5;
// Never a destination: an empty entry of the server's player-id table.
constexpr std::uint32_t PLAYERID_NONE = 0xFFFFFFFE;
