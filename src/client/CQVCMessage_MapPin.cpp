// The server's map pin messages: a waypoint's map note switched on or off
// (32/1), and a pin the player placed (32/4), both on the current area's map.
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCMapPin.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"

namespace {

constexpr std::uint8_t kMapPinEnabled = 1;
constexpr std::uint8_t kMapPinAdded = 4;

} // namespace

bool CQVCMessage::HandleMapPin(std::uint8_t minor)
{
    const CQVCModule* const module = m_app.GetModule();
    CQVCArea* const area = module != nullptr ? module->GetArea() : nullptr;
    if (minor == kMapPinEnabled) {
        // The pin's key is the waypoint's id in its 32-bit client form.
        const auto key = static_cast<std::uint32_t>(ReadUInt64());
        const bool enabled = ReadBool();
        if (IsReadPastEnd()) {
            return false;
        }
        // A waypoint of another area brings its flag with that area.
        if (CQVCMapPin* const pin = area != nullptr ? area->FindMapPin(key, false) : nullptr) {
            pin->SetEnabled(enabled);
        }
        return !HasUnreadData();
    }
    if (minor != kMapPinAdded) {
        return false;
    }
    const Vector position = ReadVector();
    const CExoText note = ReadText(32);
    const std::uint32_t index = ReadUInt32(32);
    if (IsReadPastEnd() || HasUnreadData() || !position.IsFinite() || area == nullptr) {
        return false;
    }
    // Each message adds a pin, whether or not one has its number.
    auto pin = std::make_unique<CQVCMapPin>(index, note, true, true);
    pin->SetPosition(position);
    area->AddMapPin(std::move(pin));
    return true;
}
