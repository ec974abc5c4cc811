// A part of a gob's part tree, standing for one node of its model. The
// kinds (meshes, lights, emitters, ...) derive from it and answer the typed
// casts for themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"

class Gob;
class PartLight;
class PartEmitter;
struct ModelNode;
struct LightNode;

class Part {
public:
    explicit Part(ModelNode* node) : m_node(node) {}
    virtual ~Part();
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    ModelNode* GetNode() const { return m_node; }
    Part* GetParent() const { return m_parent; }
    Gob* GetGob() const { return m_gob; }
    void SetGob(Gob* gob) { m_gob = gob; }

    const std::vector<Part*>& GetChildren() const { return m_children; }
    // Takes ownership of the child.
    void AddChild(Part* child);

    // The part's place relative to its parent (scale 1 from construction).
    void SetLocalTransform(const Vector& position, const Quaternion& orientation, float scale = 1.0f)
    {
        m_position = position;
        m_orientation = orientation;
        m_scale = scale;
    }
    // The world pose: the parent chain's scale, orientation and position,
    // then the gob's scale (when not 1), orientation and position. A part of
    // no gob answers its place relative to its parent.
    void GetWorldTransform(Vector& position, Quaternion& orientation) const;

    virtual PartLight* AsLight() { return nullptr; }
    virtual PartEmitter* AsEmitter() { return nullptr; }

    // The per-frame step of an animated part.
    virtual void Tick(float /*seconds*/) {}

    // Where a controller's rest value lies in the node records, from its
    // position in the binary form's node: position 16 and orientation 28
    // move, negative values stay, anything else becomes -1.
    static std::int16_t GetDefaultOffset64(std::int16_t offset);

private:
    ModelNode* m_node = nullptr;
    Part* m_parent = nullptr;
    Gob* m_gob = nullptr;
    std::vector<Part*> m_children;
    Vector m_position;
    Quaternion m_orientation;
    float m_scale = 1.0f;
};

// A particle emitter part: moves and draws its particles.
class PartEmitter : public Part {
public:
    explicit PartEmitter(ModelNode* node) : Part(node) {}
    // Leaves the frame's emitter list.
    ~PartEmitter() override;

    PartEmitter* AsEmitter() override { return this; }
    // Moves the particles on by the seconds given.
    virtual void Update(float /*seconds*/) {}
    // Draws the particles inside the scene's emitter pass.
    virtual void Render() {}
};

// A light part: a point light of a gob or a room, which the scene's light
// manager ranks and sends to the GL lights. The settings start as the light
// node's; the animated ones (colour, radius, multiplier) change with it.
class PartLight : public Part {
public:
    explicit PartLight(ModelNode* node);
    // Leaves every gob's object light set.
    ~PartLight() override;

    PartLight* AsLight() override { return this; }
    // The node as a light node, or null when it is none.
    const LightNode* GetLightNode() const;
    // The priority that ranks the light: its own, else the node's.
    std::int32_t GetEffectivePriority() const;
    // Non-zero when the light fades in and out rather than popping.
    std::int32_t IsFading() const;
    // Non-zero when the light's node lists lens flares.
    bool HasFlares() const;

    Vector color;
    float radius = 0.0f;
    std::int32_t castsShadow = 0;
    float shadowRadius = -1.0f;
    float verticalDisplacement = 0.0f;
    std::int32_t ambientOnly = 0;
    std::int32_t affectDynamic = 0;
    std::int32_t dynamicType = 0;
    // 0: the node's priority ranks the light.
    std::int32_t priority = 0;
    float fadeWeight = 1.0f;
    float dynamicFadeWeight = 0.0f;
    float sortKey = 0.0f;
    float multiplier = 1.0f;
    float shadowFade = 0.0f;
    Vector worldPosition;
};
