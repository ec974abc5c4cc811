// The lines the client's objects say, drawn over them in the GUI's pass.
#include <algorithm>
#include <cmath>
#include <vector>

#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCModule.h"
#include "client/CQVCObject.h"
#include "exobase/Quaternion.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiText.h"
#include "render/gui/GUIDraw.h"
#include "render/gui/GUITextLayout.h"
#include "render/scene/Camera.h"

namespace {

// The box a line is drawn in, and how far its foot stands above the
// object's head.
constexpr std::int32_t kLineWidth = 200;
constexpr std::int32_t kLineRise = 32;
// Where an object's head is, above its feet.
constexpr float kHeadHeight = 2.0f;
constexpr std::uint8_t kLineAlignment = kGUIAlignCentre | kGUIAlignMiddle;

} // namespace

void CQVGuiDirector::DrawFloatingTexts()
{
    CQVCModule* const module = m_client != nullptr ? m_client->GetModule() : nullptr;
    CQVCArea* const area = module != nullptr ? module->GetArea() : nullptr;
    const Camera* const camera = module != nullptr ? module->GetCamera() : nullptr;
    if (area == nullptr || camera == nullptr) {
        return;
    }
    struct Speaker {
        const CQVCObject* object;
        float x;
        float y;
    };
    std::vector<Speaker> speakers;
    for (const ObjectId id : area->GetObjectIds()) {
        CGameObject* const object = m_client->GetGameObject(id);
        const CQVCObject* const speaker = object != nullptr ? object->AsClientObject() : nullptr;
        if (speaker == nullptr || speaker->GetFloatingTexts().empty() || !speaker->IsPresent()) {
            continue;
        }
        // A head behind the camera shows no lines.
        const Vector head = speaker->GetPosition() + Vector{0.0f, 0.0f, kHeadHeight};
        const Vector seen = RotateVector(camera->GetOrientation().Inverse(), head - camera->GetPosition());
        float x = 0.0f;
        float y = 0.0f;
        camera->WorldToScreen(false, head, x, y);
        if (seen.z < 0.0f && std::isfinite(x) && std::isfinite(y)) {
            speakers.push_back({speaker, x, y});
        }
    }
    if (speakers.empty()) {
        return;
    }
    // The camera's pixels are the drawing's: the GUI's root rectangle is the
    // viewport the world was drawn in, counted from its top.
    BeginGUIDraw();
    const std::int32_t width = GetGUIClipWidth();
    const std::int32_t height = GetGUIClipHeight();
    if (!PushGUIClipRect(0, 0, width, height, Vector{kNoColour, kNoColour, kNoColour}, false, 1.0f)) {
        EndGUIDraw();
        return;
    }
    if (m_floatingText == nullptr) {
        m_floatingText = std::make_unique<CQVGuiText>();
        CQVGuiTextInfo style;
        style.SetAlignment(kLineAlignment);
        m_floatingText->SetStyle({0, 0, kLineWidth, 1}, style, 1.0f);
    }
    CQVGuiTextInfo& style = m_floatingText->GetStyle();
    for (const Speaker& speaker : speakers) {
        const std::int32_t left = static_cast<std::int32_t>(speaker.x) - kLineWidth / 2;
        std::int32_t foot = height - static_cast<std::int32_t>(speaker.y) - kLineRise;
        const auto& lines = speaker.object->GetFloatingTexts();
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            style.SetText(line->text);
            style.SetAlpha(line->duration > 0.0f ? line->secondsLeft / line->duration : 1.0f);
            // A long line wraps within the box and rises by all its rows.
            m_floatingText->SetExtent({left, 0, kLineWidth, height});
            const std::int32_t rows = std::max(m_floatingText->GetHeight(), 1);
            m_floatingText->SetExtent({left, foot - rows, kLineWidth, rows});
            m_floatingText->Draw(0.0f);
            foot -= rows;
        }
    }
    PopGUIClipRect();
    EndGUIDraw();
}
