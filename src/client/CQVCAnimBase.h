// The animation driver of a client object: the gobs that show its model.
// Part 255 is the whole model, part 254 the head hung on the model's
// "headhook"; the object places, turns and shows them through the driver,
// and plays animations on them by name.
#pragma once

#include <array>
#include <cstdint>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"

class Gob;
class Scene;

class CQVCAnimBase {
public:
    static constexpr std::uint8_t kPartModel = 255;
    static constexpr std::uint8_t kPartHead = 254;

    CQVCAnimBase() = default;
    ~CQVCAnimBase();
    CQVCAnimBase(const CQVCAnimBase&) = delete;
    CQVCAnimBase& operator=(const CQVCAnimBase&) = delete;

    // Loads the named model into the part (255 or 254), replacing the one it
    // showed; false, leaving the part empty, when no model of that name can
    // be read. The head needs the model part first.
    bool LoadModel(const char* name, std::uint8_t part);
    // The gob of the part; null when it shows nothing.
    Gob* GetModelPart(std::uint8_t part) const;

    // Puts the model into the scene, or out of every scene for null.
    void SetScene(Scene* scene);
    void SetPosition(const Vector& position);
    void SetOrientation(const Quaternion& orientation);
    // Plays the named animation on the model (speed 1, looping when asked);
    // false when the model lacks it or there is no model.
    bool PlayAnimation(const char* name, bool looping);
    // The model's conversation mode, on while the object takes part in a
    // conversation's line.
    void SetConversationMode(bool on) { m_conversationMode = on; }
    bool IsInConversationMode() const { return m_conversationMode; }

    // The models the hands hold: hand 0 the right ("rhand"), hand 1 the
    // left ("lhand"). A model of the item's name hangs on the hand's node,
    // scaled; the invalid id with an empty name takes the hand's model
    // away. False, the hand empty, when there is no model part, the model
    // lacks the node or the model cannot be read. A new model part drops
    // the hands' models with the old one.
    static constexpr int kHands = 2;
    bool AttachWieldedModel(ObjectId item, const char* name, int hand, float scale);
    // The hand's model and the item it shows; null and the invalid id for
    // an empty hand.
    Gob* GetWieldedModel(int hand) const;
    ObjectId GetWieldedItem(int hand) const;

    // A conversation's stunt: the named model shows in place of the model
    // part (and, when a head hung on it, as the head too) while the object's
    // own models, with the hands' items, wait out of the scene. False, with
    // nothing changed, without a model part or when the stunt model cannot
    // be read. A second stunt replaces the first; the object's own models
    // still wait.
    bool ShowStuntModel(const char* name);
    // The object's own models back where the stunt stood; false when no
    // stunt shows.
    bool RestoreOwnModel();
    bool IsShowingStunt() const { return m_ownModel != nullptr; }

private:
    bool m_conversationMode = false;
    struct Wielded {
        ObjectId item = kInvalidObjectId;
        Gob* model = nullptr;
    };
    void DropWieldedModels();
    // The shown model, head and hands' items go.
    void DeleteShownModels();
    // The shown gobs out of (null) or into a scene.
    void PutInScene(Scene* scene);

    Gob* m_model = nullptr;
    Gob* m_head = nullptr;
    std::array<Wielded, kHands> m_wielded{};
    // The object's own models while a stunt shows.
    Gob* m_ownModel = nullptr;
    Gob* m_ownHead = nullptr;
    std::array<Wielded, kHands> m_ownWielded{};
};
