/*
 * Runs the client's copy of a server object: its model, facing, presence, speech, effects and
 * bookkeeping. The driver owns the gobs and m_model is only a borrowed pointer to its kPartModel
 * gob, so code that swaps models saves the position first, then fetches the pointer again and
 * reapplies fade and place. Position lives in the gob while there is one and in m_position
 * otherwise. Per-frame time enters through Update for floating lines and AdvancePresence for
 * fades, and both fade and scene membership go through ApplyPresenceAlpha. Camera figures are
 * gathered once in a projection that the screen queries then share.
 */
#include "client/CQVCObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "audio/CExoSoundSource.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCObjectUpdateList.h"
#include "exobase/CExoSystem.h"
#include "exobase/PrintableBytes.h"
#include "exobase/Quaternion.h"
#include "game/CGameObjectTable.h"
#include "resources/C2DA.h"
#include "resources/CResName.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVSObject.h"

namespace {

// The server numbers its animations from 10000; the rows of the
// "Animations" table that name them in the models count from 0.
constexpr std::int32_t kFirstServerAnimation = 10000;
// What an object plays as it gets its own model back after a stunt: its
// idle.
constexpr std::int32_t kStuntEndAnimation = kFirstServerAnimation;

// An empty text gives none without quotes, so a warning can tell it from a tag that really reads
// "none".
std::string QuotedOrNone(const CExoText& text)
{
    if (text.IsEmpty()) {
        return "none";
    }
    return std::string("\"") + PrintableBytes(text.GetChars(), static_cast<std::size_t>(text.Length())).GetChars() +
           "\"";
}

} // namespace

bool CQVCObject::IsResourceName(const CExoText& name)
{
    if (name.IsEmpty() || name.Length() > CResName::kLength) {
        return false;
    }
    for (int i = 0; i < name.Length(); ++i) {
        // The cast matters: isalnum is undefined for a negative char, which a byte above 127 would
        // be where char is signed.
        const unsigned char c = static_cast<unsigned char>(name.GetChars()[i]);
        if (!(std::isalnum(c) || c == '_')) {
            return false;
        }
    }
    return true;
}

void CQVCObject::HaltServerCreature() const
{
    CQVSObject* const server = m_serverObject != nullptr ? m_serverObject->AsServerObject() : nullptr;
    if (server != nullptr && server->AsServerCreature() != nullptr) {
        server->ClearActionQueue(1);
    }
}

CQVCObject::CQVCObject(std::uint8_t objectType) : CGameObject(objectType, kInvalidObjectId) {}

void CQVCObject::ClearServerCombatQueue()
{
    if (CQVSCreature* const creature = m_serverObject != nullptr ? m_serverObject->AsServerCreature() : nullptr)
        creature->GetCombatRound().scheduledActions.clear();
}

// Undoes each link while the id is still valid, since the area and the table are both addressed by
// GetId().
CQVCObject::~CQVCObject()
{
    if (m_updateList != nullptr) {
        m_updateList->RemoveObject(*this);
    }
    SetArea(nullptr);
    if (m_table != nullptr) {
        CGameObject* filed = nullptr;
        m_table->GetObject(GetId(), filed);
        // The id may by now lead to another object, or to none, so the entry is removed only when
        // it is this very object.
        if (filed == this) {
            m_table->RemoveObject(GetId());
        }
    }
    if (m_serverObject == nullptr) {
        return;
    }
    CQVSObject* const server = m_serverObject->AsServerObject();
    // A server object that already keeps a different copy is left alone; forgetting here would cut
    // the link to that one.
    if (server != nullptr && server->GetCachedClientObject() == this) {
        server->ForgetClientObject();
        server->SetVisibleToPlayer(0);
    }
}

bool CQVCObject::AddToObjectTable(CGameObjectTable& table)
{
    // Only a client id (bit 31 set) files the copy under the id it has.
    ObjectId id = GetId();
    if ((id & kClientObjectIdBit) == 0 || table.AddObjectWithId(id, this) != CGameObjectTable::kResultOk) {
        return false;
    }
    // The table files every copy in the client bank: the object takes the id
    // it is filed under, so that it finds itself there again when it goes.
    SetId(id);
    // The gobs carry the id as their user value, so it is written again after the id is settled.
    TagModels();
    m_table = &table;
    return true;
}

bool CQVCObject::AddToObjectTableUnderNewId(CGameObjectTable& table)
{
    ObjectId id = kInvalidObjectId;
    if (table.AddObject(id, this, 0) != CGameObjectTable::kResultOk) {
        return false;
    }
    SetId(id);
    m_table = &table;
    return true;
}

void CQVCObject::SetArea(CQVCArea* area)
{
    // Without this, setting the same area again would take the id out of its list and add it back
    // at another moment. The lists hold ids, so the id should be settled before an area is set.
    if (area == m_area) {
        return;
    }
    if (m_area != nullptr) {
        m_area->RemoveObjectId(GetId());
    }
    m_area = area;
    if (m_area != nullptr) {
        m_area->AddObjectId(GetId());
    }
}

// Drops the height and keeps only the heading: (3, 4, 7) becomes (3, 4, 0), of length 5, and is
// stored as (0.6, 0.8, 0). A direction straight up or down has nothing left and the old facing
// stays.
void CQVCObject::SetOrientation(const Vector& direction)
{
    const Vector flat{direction.x, direction.y, 0.0f};
    // The finite test has to be there besides the length test, because a NaN length compares false
    // and would get through.
    if (!flat.IsFinite() || flat.Magnitude() < kMinDirectionLength) {
        return;
    }
    m_orientation = flat.Normalized();
    // Models face +y in their own frame; the turn is kept, so that a move
    // does not work it out again.
    m_modelTurn = Quaternion::FromAxisAngle(kUnitZ, HeadingDegreesOf(m_orientation) * kDegreesToRadians);
    if (m_model != nullptr) {
        m_model->SetOrientation(m_modelTurn);
    }
}

void CQVCObject::PlaceModel()
{
    if (m_model != nullptr) {
        m_model->SetPosition(m_position);
        m_model->SetOrientation(m_modelTurn);
    }
}

// Moves ownership of the driver, which frees the one this object had. This object's own presence
// alpha and id are then put on the model it took over.
void CQVCObject::TakeDriverFrom(CQVCObject& other)
{
    m_driver = std::move(other.m_driver);
    m_model = m_driver != nullptr ? m_driver->GetModelPart(CQVCAnimBase::kPartModel) : nullptr;
    // Works after the driver has moved because other.m_model still points at the gob, now owned
    // here. It must be read before that pointer is cleared below.
    m_position = other.GetPosition();
    other.m_position = m_position;
    other.m_model = nullptr;
    m_orientation = other.m_orientation;
    m_modelTurn = other.m_modelTurn;
    m_currentAnimation = other.m_currentAnimation;
    // Has to come before ApplyPresenceAlpha, which hands m_scene to the driver.
    m_scene = other.m_scene;
    ApplyPresenceAlpha(m_presenceAlpha);
    TagModels();
}

void CQVCObject::TagModels()
{
    if (m_driver == nullptr)
        return;
    for (const std::uint8_t part : {CQVCAnimBase::kPartModel, CQVCAnimBase::kPartHead}) {
        // A client id has bit 31 set and turns negative here: 2147483650 is stored as -2147483646,
        // and GetModelOwnerId casts it back to the same id.
        if (Gob* const gob = m_driver->GetModelPart(part))
            gob->SetUserValue(static_cast<std::int32_t>(GetId()));
    }
}

CQVCScreenProjection::CQVCScreenProjection(const Camera& camera, std::int32_t screenHeight)
{
    camera.GetNearFar(nearDistance, farDistance);
    // Leaves valid false, which the screen queries test first. The negated comparison also catches
    // a NaN far distance, later used as a divisor.
    if (camera.GetFieldOfView() <= 0.0f || !(farDistance > 0.0f))
        return;
    inverseTurn = camera.GetOrientation().Inverse();
    position = camera.GetPosition();
    // The view's centre and a unit above it at depth 1, as the camera
    // projects them (its own viewport or the drawing's).
    const Quaternion turn = camera.GetOrientation();
    const Vector ahead = position + RotateVector(turn, {0.0f, 0.0f, -1.0f});
    float x = 0.0f;
    float y = 0.0f;
    float upX = 0.0f;
    float upY = 0.0f;
    camera.WorldToScreen(false, ahead, x, y);
    camera.WorldToScreen(false, ahead + RotateVector(turn, {0.0f, 1.0f, 0.0f}), upX, upY);
    centreX = x;
    // Turns a y counted from the bottom into one counted from the top: at height 600, a y of 150
    // becomes 450.
    centreY = static_cast<float>(screenHeight) - y;
    // Taken before any flip, so it is positive when up on the screen is a larger y. Both points
    // lie at depth 1, so dividing by a depth gives the scale there.
    pixelsPerUnit = upY - y;
    valid = std::isfinite(centreX) && std::isfinite(centreY) && std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0f;
}

std::int32_t CQVCObject::GetScreenPosition(const CQVCScreenProjection& projection, Vector& point) const
{
    return ProjectToScreen(projection, GetPosition(), point);
}

std::int32_t CQVCObject::GetScreenTopPosition(const CQVCScreenProjection& projection, Vector& point) const
{
    // An object without a model counts as radius 0.5, so its top is still taken one unit above its
    // place.
    const float radius = std::max(m_model != nullptr ? m_model->GetBoundsRadius() : 0.0f, kMinPickRadius);
    return ProjectToScreen(projection, GetPosition() + Vector{0.0f, 0.0f, 2.0f * radius}, point);
}

std::int32_t CQVCObject::ProjectToScreen(const CQVCScreenProjection& projection, const Vector& place,
                                         Vector& point) const
{
    if (!m_present || !projection.valid)
        return kScreenNotVisible;
    const Vector view = RotateVector(projection.inverseTurn, place - projection.position);
    // The camera looks down its -z.
    const float depth = -view.z;
    // Written as a negation so that a NaN depth also ends here, before the division. The point is
    // left untouched.
    if (!(depth > projection.nearDistance))
        return kScreenBehind;
    // With 400 pixels per unit and a depth of 10 the scale is 40: a point 2 units right and 1 up
    // lands 80 pixels right of the centre and 40 above it.
    const float scale = projection.pixelsPerUnit / depth;
    point = {projection.centreX + view.x * scale, projection.centreY - view.y * scale,
             depth / projection.farDistance};
    return kScreenInFront;
}

float CQVCObject::GetScreenPickRadiusSquared(const CQVCScreenProjection& projection) const
{
    if (!m_present || !projection.valid)
        return 0.0f;
    const Vector view = RotateVector(projection.inverseTurn, GetPosition() - projection.position);
    const float depth = -view.z;
    if (!(depth > projection.nearDistance))
        return 0.0f;
    const float radius = std::max(m_model != nullptr ? m_model->GetBoundsRadius() : 0.0f, kMinPickRadius);
    // A radius of 0.5 at depth 10 with 400 pixels per unit gives 20 pixels, returned as 400, so a
    // caller can compare squared distances without a root.
    const float pixels = radius * projection.pixelsPerUnit / depth;
    return pixels * pixels;
}

std::string CQVCObject::GetWarningName() const
{
    return std::to_string(GetId()) + " (tag " + QuotedOrNone(m_tag) + ", template " +
           QuotedOrNone(m_templateResRef.GetText()) + ")";
}

bool CQVCObject::LoadModel(const CExoText& name, std::uint8_t part, std::int32_t kind)
{
    // Checked before the driver is touched, so an unusable name leaves the model already shown as
    // it was.
    if (!IsResourceName(name)) {
        const std::string warning = "Object " + GetWarningName() + " of kind " + std::to_string(kind) +
                                    " has no usable model name \"" + name.GetChars() + "\"";
        ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        return false;
    }
    if (m_driver == nullptr) {
        m_driver = std::make_unique<CQVCAnimBase>();
    }
    // The place the model held outlives it.
    m_position = GetPosition();
    if (!m_driver->LoadModel(name.GetChars(), part)) {
        const std::string warning = "Object " + GetWarningName() + " of kind " + std::to_string(kind) +
                                    ": the model \"" + name.GetChars() + "\" cannot be loaded";
        ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        // The failed load may have changed the parts, so the old pointer cannot be kept. Without a
        // kPartModel gob the whole driver goes, along with other parts it may hold.
        m_model = m_driver->GetModelPart(CQVCAnimBase::kPartModel);
        if (m_model == nullptr) {
            m_driver.reset();
        }
        return false;
    }
    m_model = m_driver->GetModelPart(CQVCAnimBase::kPartModel);
    // A fresh gob knows nothing of the object's fade or scene; this applies the current alpha and
    // puts the driver in the scene, or keeps it out at alpha 0.
    ApplyPresenceAlpha(m_presenceAlpha);
    PlaceModel();
    TagModels();
    return true;
}

bool CQVCObject::ShowStuntModel(const CResName& name)
{
    if (m_driver == nullptr || m_driver->GetModelPart(CQVCAnimBase::kPartModel) == nullptr) {
        return false;
    }
    // The place the model held outlives it.
    m_position = GetPosition();
    if (!IsResourceName(name.GetText()) || !m_driver->ShowStuntModel(name.GetText().GetChars())) {
        const std::string warning = "Object " + GetWarningName() + ": the stunt model \"" +
                                    name.GetText().GetChars() + "\" cannot be loaded";
        ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        return false;
    }
    m_model = m_driver->GetModelPart(CQVCAnimBase::kPartModel);
    ApplyPresenceAlpha(m_presenceAlpha);
    PlaceModel();
    TagModels();
    // Called directly because the animation number has not changed, and SetCurrentAnimation would
    // return without starting it on the new model.
    PlayCurrentAnimation();
    return true;
}

bool CQVCObject::RestoreOwnModel()
{
    if (m_driver == nullptr || !m_driver->IsShowingStunt()) {
        return false;
    }
    // Taken from the stunt model, so the object stays where the stunt left it.
    m_position = GetPosition();
    m_driver->RestoreOwnModel();
    m_model = m_driver->GetModelPart(CQVCAnimBase::kPartModel);
    ApplyPresenceAlpha(m_presenceAlpha);
    PlaceModel();
    // Set directly rather than through SetCurrentAnimation, which would do nothing if the idle was
    // already current. 10000 leads to row 0 of the table.
    m_currentAnimation = kStuntEndAnimation;
    PlayCurrentAnimation();
    return true;
}

Gob* CQVCObject::GetModelPart(std::uint8_t part) const
{
    return m_driver != nullptr ? m_driver->GetModelPart(part) : nullptr;
}

CQVCAnimBase* CQVCObject::GetAnimationDriver() const
{
    return m_driver.get();
}

void CQVCObject::AttachToScene(Scene* scene)
{
    // Remembered even while the object is faded out, so that ShowModel can hand the scene back
    // once alpha rises above 0.
    m_scene = scene;
    if (m_driver != nullptr) {
        m_driver->SetScene(m_presenceAlpha > 0.0f ? scene : nullptr);
    }
}

void CQVCObject::ShowModel(bool shown)
{
    if (m_driver != nullptr) {
        m_driver->SetScene(shown ? m_scene : nullptr);
    }
}

void CQVCObject::ApplyPresenceAlpha(float alpha)
{
    m_presenceAlpha = alpha;
    if (m_model != nullptr) {
        m_model->SetFadeAlpha(alpha);
    }
    ShowModel(alpha > 0.0f);
}

void CQVCObject::SetPresence(std::int32_t shown)
{
    if (m_leaving) {
        return;
    }
    m_present = shown != 0;
    ApplyPresenceAlpha(m_present ? 1.0f : 0.0f);
}

// Sets up three phases that AdvancePresence spends in turn: delay, fade, keep. m_present changes
// at once, so the screen queries follow the new state while the model still waits out its delay.
// Leaving objects are refused, so a departing object's timer must be started before
// SetLeaving(true).
void CQVCObject::SetPresenceTimed(std::int32_t shown, std::int32_t timed, std::uint32_t keepMs, std::uint32_t delayMs)
{
    if (m_leaving) {
        return;
    }
    m_present = shown != 0;
    m_presenceTimed = timed != 0;
    if (!m_presenceTimed) {
        ApplyPresenceAlpha(m_present ? 1.0f : 0.0f);
        return;
    }
    m_presenceDelayMs = static_cast<float>(delayMs);
    // Starts from the present alpha, so a fade turned round halfway goes on from there without a
    // jump, though it again takes the full kPresenceFadeMs.
    m_presenceFadeFrom = m_presenceAlpha;
    // Only a change of presence fades; the time kept follows the fade.
    m_presenceFadeMs = m_presenceAlpha != (m_present ? 1.0f : 0.0f) ? static_cast<float>(kPresenceFadeMs) : 0.0f;
    m_presenceKeepMs = static_cast<float>(keepMs);
}

// With delay 200, fade 1000 and a step of 0.5 s, the delay takes 200 ms and the fade 300. Progress
// is then 0.3, so a model fading out from 1 stands at alpha 0.7.
bool CQVCObject::AdvancePresence(float seconds)
{
    if (!m_presenceTimed) {
        return false;
    }
    float ms = seconds > 0.0f ? seconds * 1000.0f : 0.0f;
    // Takes what it can from one phase and leaves the rest of the step for the next, so a long
    // frame can finish several. A phase of zero length counts as done at once.
    const auto spend = [&ms](float& phase) {
        const float used = phase < ms ? phase : ms;
        phase -= used;
        ms -= used;
        return phase <= 0.0f;
    };
    if (!spend(m_presenceDelayMs)) {
        return false;
    }
    const bool faded = spend(m_presenceFadeMs);
    const float progress = faded ? 1.0f : 1.0f - m_presenceFadeMs / static_cast<float>(kPresenceFadeMs);
    const float target = m_present ? 1.0f : 0.0f;
    ApplyPresenceAlpha(m_presenceFadeFrom + (target - m_presenceFadeFrom) * progress);
    if (!faded || !spend(m_presenceKeepMs)) {
        return false;
    }
    // Cleared before returning, so a leaving object reports true once; later calls stop at the
    // first test.
    m_presenceTimed = false;
    return m_leaving;
}

void CQVCObject::AddVisualEffect(std::uint16_t effect, std::int32_t flag, ObjectId source, ObjectId target,
                                 std::uint8_t sourceNode, std::uint8_t targetNode, const Vector& location)
{
    // Duplicates are kept as entries of their own. After two adds of one effect, a single
    // RemoveVisualEffect drops the older and HasVisualEffect still says true.
    m_visualEffects.push_back({effect, flag, source, target, sourceNode, targetNode, location});
}

bool CQVCObject::RemoveVisualEffect(std::uint16_t effect)
{
    for (auto entry = m_visualEffects.begin(); entry != m_visualEffects.end(); ++entry) {
        if (entry->effect == effect) {
            m_visualEffects.erase(entry);
            return true;
        }
    }
    return false;
}

bool CQVCObject::HasVisualEffect(std::uint16_t effect) const
{
    for (const VisualEffect& entry : m_visualEffects) {
        if (entry.effect == effect) {
            return true;
        }
    }
    return false;
}

// The base object has nothing of its own to advance: its model moves when
// the server moves it, and the scene runs the model's animations.
void CQVCObject::Update(float seconds)
{
    // An override of Update has to see to this as well, or shown lines never run out and
    // IsSpeaking stays true.
    UpdateFloatingTexts(seconds);
}

void CQVCObject::ShowFloatingText(const CExoText& text, float scale, float seconds)
{
    if (text.IsEmpty()) {
        return;
    }
    constexpr float kBaseReadingSeconds = 1.0f;
    constexpr float kReadingSecondsPerCharacter = 0.11f;
    const float reading = kBaseReadingSeconds + kReadingSecondsPerCharacter * static_cast<float>(text.Length());
    // A line of 20 characters reads in 1 + 2.2 = 3.2 s: a 2 s voice still shows it for 3.2 s, a 5
    // s voice for 5 s. Non-finite lengths fall back to the reading time.
    const float shown = std::isfinite(seconds) && seconds > reading ? seconds : reading;
    if (m_floatingTexts.size() == kMaxFloatingTexts) {
        m_floatingTexts.erase(m_floatingTexts.begin());
    }
    // The time goes in twice: secondsLeft counts down while duration keeps the full length to
    // measure it against.
    m_floatingTexts.push_back({text, std::isfinite(scale) && scale > 0.0f ? scale : 1.0f, shown, shown});
}

void CQVCObject::UpdateFloatingTexts(float seconds)
{
    // A NaN step would make secondsLeft NaN, which is never <= 0, and the line would stay for
    // good.
    if (m_floatingTexts.empty() || !std::isfinite(seconds) || seconds <= 0.0f) {
        return;
    }
    for (FloatingText& line : m_floatingTexts) {
        line.secondsLeft -= seconds;
    }
    std::erase_if(m_floatingTexts, [](const FloatingText& line) { return line.secondsLeft <= 0.0f; });
}

bool CQVCObject::PlayVoice(const CResName& sound, bool playerCreature)
{
    if (!IsResourceName(sound.GetText())) {
        return false;
    }
    // Replaces the earlier voice only after the name has passed, so an unusable name leaves that
    // voice playing. The position is set once; later moves of the object do not carry the voice
    // along.
    m_voice = std::make_unique<CExoSoundSource>(sound);
    m_voice->SetPositional(false);
    m_voice->SetPosition(GetPosition());
    m_voice->SetPriorityGroup(playerCreature ? kPlayerVoiceGroup : kOtherVoiceGroup);
    m_voice->Play();
    return true;
}

bool CQVCObject::StopVoice()
{
    if (m_voice == nullptr || !m_voice->IsPlaying()) {
        return false;
    }
    // The source is kept, so GetVoice stays non-null after a stop.
    m_voice->Stop();
    return true;
}

bool CQVCObject::PlayLipSync(const CResName& name)
{
    // Dropped before the name is checked, so a failed call leaves no keys rather than those of the
    // previous line. The new keys are stored only once fully loaded.
    m_lipSync.reset();
    if (!IsResourceName(name.GetText())) {
        return false;
    }
    auto keys = std::make_unique<CLIP>();
    if (!keys->Load(name)) {
        return false;
    }
    m_lipSync = std::move(keys);
    return true;
}

bool CQVCObject::IsSpeaking() const
{
    return !m_floatingTexts.empty() || (m_voice != nullptr && m_voice->IsPlaying());
}

void CQVCObject::ClientSetAnimation(std::int32_t animation, float)
{
    SetCurrentAnimation(animation);
}

// Kept out of the inline move, which then stays a few instructions.
void CQVCObject::SetCurrentAnimation(std::int32_t animation)
{
    if (animation == m_currentAnimation) {
        return;
    }
    m_currentAnimation = animation;
    // Without a driver the number is only remembered. LoadModel does not start it, so
    // PlayCurrentAnimation has to be called once the model is there.
    if (m_driver != nullptr) {
        PlayCurrentAnimation();
    }
}

void CQVCObject::PlayCurrentAnimation()
{
    if (m_driver == nullptr) {
        return;
    }
    const std::int32_t animation = m_currentAnimation;
    const C2DA* const table = GetRulesTable(CQVRulesTableSet::Animations);
    // 10012 and 12 both lead to row 12, yet SetCurrentAnimation takes them for different
    // animations and starts the row again.
    const std::int32_t row = animation >= kFirstServerAnimation ? animation - kFirstServerAnimation : animation;
    CExoText name;
    // With no table, row or name the model carries on as before, while m_currentAnimation keeps
    // the number asked for.
    if (table == nullptr || !table->GetString(row, "Name", name) || name.IsEmpty()) {
        return;
    }
    std::int32_t looping = 0;
    table->GetInt(row, "Looping", looping);
    // A model without the animation goes on with the one it plays.
    m_driver->PlayAnimation(name.GetChars(), looping != 0);
}

void CQVCObject::ClientSetOrientation(const Vector& direction)
{
    SetOrientation(direction);
}

void CQVCObject::SetUpdateNode(CQVCObjectUpdateList* list, const std::optional<UpdateNode>& node)
{
    // List and node are set or cleared together: without a node the list is null too, and the
    // destructor then has nothing to remove.
    m_updateList = node.has_value() ? list : nullptr;
    m_updateNode = node;
}
