// The client's side of the area message and the small families beside it:
// the area the player's creature enters, built from the message's
// description block; a visual effect at a place; an area's weather; and the
// custom tokens of the talk table kept equal to the server's.
#include <cmath>
#include <string_view>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "net/MessageMajor.h"
#include "render/gles1/GLEntryPoints.h"
#include "resources/CTlkTable.h"
#include "server/app/CServerHostLink.h"
#include "server/rules/LoadScreenTable.h"

namespace {

constexpr std::uint8_t kAreaDescription = 1;
constexpr std::uint8_t kAreaLocationEffect = 2;
constexpr std::uint8_t kAreaLoaded = 3;
constexpr std::uint8_t kAreaWeather = 4;
// The loading screen whose image the message names.
constexpr std::uint8_t kCustomLoadScreen = 1;
// The module's step before the old area goes.
constexpr float kAreaChangeStep = 1e-08f;
// The loading frame drawn while the area changes.
constexpr float kAreaChangeFrameSeconds = 0.05f;
constexpr std::uint8_t kCustomTokenOne = 1;
constexpr std::uint8_t kCustomTokenAll = 2;

// Every token of the message (50/2) into the table. Each token is kept only
// once all of it came; a count beyond the body ends at the first one that
// did not.
bool StoreAllCustomTokens(CQVMessage& message, CTlkTable* table)
{
    struct Token {
        std::int32_t number;
        CExoText value;
    };
    std::vector<Token> tokens;
    const std::uint32_t count = message.ReadUInt32(32);
    for (std::uint32_t index = 0; index < count && !message.IsReadPastEnd(); ++index) {
        Token token{message.ReadInt32(32), message.ReadText(32)};
        if (!message.IsReadPastEnd()) {
            tokens.push_back(std::move(token));
        }
    }
    if (message.IsReadPastEnd() || message.HasUnreadData()) {
        return false;
    }
    if (table != nullptr) {
        for (const Token& token : tokens) {
            table->StoreCustomToken(token.number, token.value);
        }
    }
    return true;
}

} // namespace

bool CQVCMessage::HandleArea(std::uint8_t minor)
{
    switch (minor) {
    case kAreaDescription:
        return HandleAreaDescription();
    case kAreaLocationEffect:
        return HandleLocationEffect();
    case kAreaWeather:
        return HandleAreaWeather();
    default:
        return false;
    }
}

bool CQVCMessage::HandleAreaDescription()
{
    if (IsReadPastEnd()) {
        return false;
    }
    CQVCModule* const module = m_app.GetCore()->clientModule.get();
    if (module == nullptr || module->GetCamera() == nullptr) {
        SkipToEnd();
        return false;
    }
    // The loading screen: a custom one names its image; for none the
    // client draws a row as the server does. The load screen keeps the
    // image the front end chose.
    const std::uint8_t screen = ReadUInt8(8);
    if (screen == kCustomLoadScreen) {
        ReadText(32);
    } else if (screen == 0) {
        ChooseLoadScreenRow(screen, GetLoadScreenRowCount());
    }
    // The module steps once and a loading frame keeps the display alive
    // before the old area goes.
    module->Update(kAreaChangeStep);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (CServerHostLink* const host = GetServerHostLink()) {
        host->PumpLoadingFrame(kAreaChangeFrameSeconds);
    }
    if (CQVCArea* const old = module->GetArea()) {
        old->UnloadContents();
    }
    const float x = ReadFloat(32);
    const float y = ReadFloat(32);
    const float z = ReadFloat(32);
    const float facing = ReadFloat(32);
    ReadBool();
    if (IsReadPastEnd()) {
        SkipToEnd();
        return false;
    }
    const Vector facingVector = std::isfinite(facing) ? Vector{std::cos(facing), std::sin(facing), 0.0f}
                                                      : Vector{0.0f, 1.0f, 0.0f};
    if (!m_app.LoadClientArea(*this, facingVector)) {
        SkipToEnd();
        return false;
    }
    if (CQVCCreature* const creature = m_app.GetPlayerCreature()) {
        const Vector place{x, y, z};
        if (place.IsFinite()) {
            creature->SetPosition(place);
        }
        creature->SetOrientation(facingVector);
    }
    return true;
}

bool CQVCMessage::SendAreaLoaded()
{
    return SendEmpty(MessageMajor::Area, kAreaLoaded);
}

bool CQVCMessage::HandleLocationEffect()
{
    const std::uint16_t effect = ReadUInt16(16);
    const Vector place = ReadVector();
    CQVCModule* const module = m_app.GetCore()->clientModule.get();
    if (IsReadPastEnd() || module == nullptr) {
        return false;
    }
    if (CQVCArea* const area = module->GetArea(); area != nullptr && place.IsFinite()) {
        area->AddLocationEffect(effect, place);
    }
    return true;
}

bool CQVCMessage::HandleAreaWeather()
{
    const std::uint8_t kind = ReadUInt8(8);
    const bool on = ReadBool();
    CQVCModule* const module = m_app.GetCore()->clientModule.get();
    CQVCArea* const area = module != nullptr ? module->GetArea() : nullptr;
    if (IsReadPastEnd() || area == nullptr) {
        return false;
    }
    area->SetWeather(kind, on);
    return true;
}

bool CQVCMessage::HandleCustomToken(std::uint8_t minor)
{
    CTlkTable* const table = GetTlkTable();
    if (minor == kCustomTokenAll) {
        return StoreAllCustomTokens(*this, table);
    }
    if (minor != kCustomTokenOne) {
        return false;
    }
    // The value goes from the message into the token's own text: a script
    // may change a token every frame.
    const std::int32_t number = ReadInt32(32);
    const std::string_view value = ReadTextView(32);
    if (IsReadPastEnd() || HasUnreadData()) {
        return false;
    }
    if (table != nullptr) {
        table->StoreCustomToken(number, value.data(), static_cast<std::uint32_t>(value.size()));
    }
    return true;
}
