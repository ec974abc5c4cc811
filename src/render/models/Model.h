// A loaded model: its nodes, animations and bounds, shared by every gob that
// shows it and counted by references. Models live in the model cache from
// construction to destruction.
#pragma once

#include <cstdint>
#include <string>

#include "exobase/Vector.h"

struct ModelNode;

class Model {
public:
    // Classification bits the scene reads.
    static constexpr std::uint16_t kClassRoom = 0x100;

    // An empty model of kind 2 with default bounds, added to the cache.
    explicit Model(const char* name);
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    const char* GetName() const { return m_name.c_str(); }
    int GetReferenceCount() const { return m_references; }

    void AddReference() { ++m_references; }
    // At 0 the model is destroyed and leaves the cache.
    void ReleaseReference();

    std::uint8_t kind = 2;
    std::uint16_t classification = 0;
    Vector boundsMin{-5.0f, -5.0f, -1.0f};
    Vector boundsMax{5.0f, 5.0f, 10.0f};
    float radius = 7.0f;
    float animationScale = 1.0f;
    Model* superModel = nullptr;
    ModelNode* rootNode = nullptr;

private:
    ~Model();

    std::string m_name;
    int m_references = 0;
};
