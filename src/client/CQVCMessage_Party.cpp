// The server's party lists (14), which the client reads without acting on
// them, and its camera messages (16), which turn, move or re-mode the
// player's camera.
#include <cstdio>

#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "render/scene/Camera.h"

namespace {

constexpr std::uint8_t kPartyWholeList = 1;
constexpr std::uint8_t kPartyMemberJoined = 3;
constexpr std::uint8_t kPartyMemberLeft = 4;
constexpr std::uint8_t kPartyInvitation = 9;

constexpr std::uint8_t kCameraView = 1;
constexpr std::uint8_t kCameraMode = 2;
constexpr std::uint8_t kViewYaw = 0x1;
constexpr std::uint8_t kViewDistance = 0x2;
constexpr std::uint8_t kViewPitch = 0x4;
constexpr std::uint8_t kViewByte = 0x8;
// The server's yaw is measured a quarter turn from the camera's.
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kDegreesPerRadian = 57.295776f;
// The camera modes below this are the free ones the options remember.
constexpr std::uint8_t kFirstFixedMode = 2;

} // namespace

bool CQVCMessage::HandleParty(std::uint8_t minor)
{
    if (minor == kPartyInvitation) {
        ReadUInt64();
        return !IsReadPastEnd();
    }
    if (minor != kPartyWholeList && minor != kPartyMemberJoined && minor != kPartyMemberLeft) {
        return false;
    }
    const std::int32_t count = ReadInt32(32);
    // The count is the sender's word: the ids stop at the first read past
    // the body's end.
    for (std::int32_t index = 0; index < count && !IsReadPastEnd(); ++index) {
        const auto id = static_cast<ObjectId>(ReadUInt64());
        if (!IsReadPastEnd() && minor != kPartyMemberLeft) {
            m_app.GetGameObject(id);
        }
    }
    return !IsReadPastEnd();
}

bool CQVCMessage::HandleCamera(std::uint8_t minor)
{
    if (minor == kCameraMode) {
        const std::uint8_t mode = ReadUInt8(8);
        CQVClientOptions* const options = m_app.GetOptions();
        if (!IsReadPastEnd() && options != nullptr) {
            options->cameraMode = mode;
            if (mode < kFirstFixedMode) {
                options->lastBasicCameraMode = mode;
            }
        }
        return false;
    }
    if (minor != kCameraView) {
        return false;
    }
    const std::uint8_t flags = ReadUInt8(8);
    const float yaw = (flags & kViewYaw) != 0 ? ReadFloat(32) : 0.0f;
    const float distance = (flags & kViewDistance) != 0 ? ReadFloat(32) : 0.0f;
    const float pitch = (flags & kViewPitch) != 0 ? ReadFloat(32) : 0.0f;
    if ((flags & kViewByte) != 0) {
        ReadUInt8(8);
    }
    const CQVCModule* const module = m_app.GetModule();
    Camera* const camera = module != nullptr ? module->GetCamera() : nullptr;
    if (IsReadPastEnd() || camera == nullptr) {
        return false;
    }
    // The camera's own parser refuses values that are no numbers.
    char line[64];
    if ((flags & kViewYaw) != 0) {
        std::snprintf(line, sizeof line, "yaw %f", static_cast<double>((yaw - kQuarterTurn) * kDegreesPerRadian));
        camera->SetBehaviorSetting(line);
    }
    if ((flags & kViewDistance) != 0) {
        std::snprintf(line, sizeof line, "dist %f", static_cast<double>(distance));
        camera->SetBehaviorSetting(line);
    }
    if ((flags & kViewPitch) != 0) {
        std::snprintf(line, sizeof line, "pitch %f", static_cast<double>(pitch));
        camera->SetBehaviorSetting(line);
    }
    return false;
}
