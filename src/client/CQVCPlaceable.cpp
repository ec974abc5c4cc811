/*
 * Gives a placeable its model and an optional light, both chosen by its row in the placeables
 * table, and turns the player's clicks into messages to the server. The light is a scene object of
 * its own beside the model, so it has to be moved between scenes, kept in place and deleted
 * separately. SetupLight reads the stored appearance and the loaded model, so the appearance must
 * be set before it is called.
 */
#include "client/CQVCPlaceable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiInGameDirector.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "resources/C2DA.h"
#include "server/rules/CQVRulesTableSet.h"

CQVCPlaceable::CQVCPlaceable() : CQVCObject(kObjectTypePlaceable) {}

CQVCPlaceable::~CQVCPlaceable()
{
    if (m_light != nullptr) {
        // The light leaves its scene before it is handed over for deletion, so the scene does not
        // go on holding it.
        m_light->SetScene(nullptr);
        DeleteGobWhenSafe(m_light);
    }
}

bool CQVCPlaceable::SetAppearance(std::uint8_t appearance)
{
    return SetAppearance(appearance, false);
}

// Takes over the row and its two flags without loading a model, unlike SetAppearance.
void CQVCPlaceable::SetAppearanceRow(std::uint8_t appearance)
{
    m_appearance = appearance;
    if (const C2DA* const table = GetRulesTable(CQVRulesTableSet::Placeables)) {
        table->GetInt(appearance, CExoText("HitCheck"), m_hitCheck);
        table->GetInt(appearance, CExoText("NonCull"), m_nonCull);
    }
}

// The creature's driver is taken over instead of a model being loaded, and its looping animation
// is carried on.
void CQVCPlaceable::TakeModelFrom(CQVCCreature& creature)
{
    TakeDriverFrom(creature);
    SetLoopingAnimation(creature.GetLoopingAnimation());
    m_bodyBag = true;
}

bool CQVCPlaceable::SetAppearance(std::uint8_t appearance, bool lowGore)
{
    m_appearance = appearance;
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Placeables);
    CExoText model;
    if (lowGore && table != nullptr) {
        table->GetString(appearance, CExoText("LowGore"), model);
    }
    // ModelName is read only if LowGore gave nothing, so a row without a low-gore model falls back
    // to the usual one. On failure the new row number is already stored, but the two flags keep
    // their old values.
    if (table == nullptr || (model.IsEmpty() && !table->GetString(appearance, CExoText("ModelName"), model))) {
        const std::string warning = "Placeable " + GetWarningName() + ": the appearance row " +
                                    std::to_string(appearance) + " names no model";
        ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        return false;
    }
    table->GetInt(appearance, CExoText("HitCheck"), m_hitCheck);
    table->GetInt(appearance, CExoText("NonCull"), m_nonCull);
    return LoadModel(model, CQVCAnimBase::kPartModel, kModelKind);
}

// The color is written only once the light model has loaded; on a null result the caller's value
// is unchanged.
Gob* CQVCPlaceable::CreateLight(std::uint8_t appearance, Vector& color)
{
    const C2DA* const placeables = GetRulesTable(CQVRulesTableSet::Placeables);
    const C2DA* const colors = GetRulesTable(CQVRulesTableSet::LightColor);
    std::int32_t colorRow = 0;
    if (placeables == nullptr || colors == nullptr ||
        !placeables->GetInt(appearance, CExoText("LightColor"), colorRow)) {
        return nullptr;
    }
    float channels[3] = {0.0f, 0.0f, 0.0f};
    const char* const columns[3] = {"RED", "GREEN", "BLUE"};
    for (int i = 0; i < 3; ++i) {
        colors->GetFloat(colorRow, CExoText(columns[i]), channels[i]);
        // The finite test comes first because clamp would let a NaN through. A cell of 1.5 becomes
        // 1, and an infinite one becomes 0.
        channels[i] = std::isfinite(channels[i]) ? std::clamp(channels[i], 0.0f, 1.0f) : 0.0f;
    }
    Gob* const light = CreateModelGob(kLightModel, nullptr, nullptr, nullptr);
    if (light == nullptr) {
        ReportExoWarning(__LINE__, __FILE_NAME__, "The placeable light model fx_placeable01 cannot be loaded");
        return nullptr;
    }
    color = {channels[0], channels[1], channels[2]};
    if (Part* const part = light->FindPart(kLightPart); part != nullptr && part->AsLight() != nullptr) {
        part->AsLight()->color = color;
    }
    return light;
}

bool CQVCPlaceable::SetupLight()
{
    // A light made by an earlier call is kept, so calling again attaches it anew without making a
    // second one.
    if (m_light == nullptr) {
        m_light = CreateLight(m_appearance, m_lightColor);
    }
    if (m_light == nullptr) {
        return false;
    }
    const C2DA* const placeables = GetRulesTable(CQVRulesTableSet::Placeables);
    CExoText node;
    if (placeables == nullptr || !placeables->GetString(m_appearance, CExoText("LightNode"), node) ||
        node.IsEmpty()) {
        node = CExoText(kDefaultLightNode);
    }
    Gob* const model = GetModelPart(CQVCAnimBase::kPartModel);
    // If the model lacks the node, the light stays unattached but still joins the scene.
    if (model != nullptr && model->FindPart(node.GetChars()) != nullptr) {
        m_light->AttachToPart(model, node.GetChars(), Gob::kAttach);
    }
    m_light->SetScene(GetScene());
    // A step of zero seconds runs the positioning in Update at once, without waiting for the next
    // frame.
    Update(0.0f);
    return true;
}

void CQVCPlaceable::AttachToScene(Scene* scene)
{
    CQVCObject::AttachToScene(scene);
    if (m_light != nullptr) {
        m_light->SetScene(scene);
    }
}

void CQVCPlaceable::Update(float seconds)
{
    CQVCObject::Update(seconds);
    // A light that has a behavior is left alone here; only one without is set to the placeable's
    // position each update.
    if (m_light != nullptr && m_light->GetBehavior() == nullptr) {
        m_light->SetPosition(GetPosition());
    }
}

void CQVCPlaceable::ActionOpenOrUse(CClientExoApp& client, std::uint32_t, CQVCCreature*)
{
    // A script may hold the player's interaction back for a while.
    if (const CQVGuiInGameDirector* const director = client.GetInGameGuiDirector();
        director != nullptr && director->IsPlayerInteractionDelayed())
        return;
    // A click made during the delay is dropped, not kept for later.
    if (CQVCMessage* const message = client.GetMessage())
        message->SendInputUsePlaceable(GetId());
}

void CQVCPlaceable::ActionBash(CClientExoApp& client, std::uint32_t, CQVCCreature*)
{
    // Bashing goes out as an ordinary attack on the placeable's id, and the interaction delay does
    // not hold it back.
    if (CQVCMessage* const message = client.GetMessage())
        message->SendInputAttack(GetId(), 0);
}
