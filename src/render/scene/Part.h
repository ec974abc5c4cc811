// A part of a gob's part tree, standing for one node of its model. The
// kinds (meshes, lights, emitters, ...) derive from it and answer the typed
// casts for themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Gob;
class PartLight;
class PartEmitter;
struct ModelNode;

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
