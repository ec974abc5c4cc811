// What the gob tests share: a device with its buffer pools, and models
// written by the model writer and read into the model cache, where gobs
// find them by name. Every model a test cached and no gob holds leaves the
// cache when the test ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/models/ModelTestSupport.h"
#include "datatools/BinaryModelWriter.h"
#include "exobase/CExoSystem.h"
#include "render/device/DeviceTestSupport.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"

namespace GobTest {

class GobFixture : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        SetExoSystem(&m_system);
        GLRender::SetupDevice();
        // Each test draws on a new context, whose light-material registers
        // start empty: the light-material cache starts afresh too, so that
        // the first mesh sends its colours whatever the last test drew.
        GetLightMaterialCache() = LightMaterialCache{};
        // The fog front-end keeps its range and colour across contexts: an
        // earlier test's fog must not cover this one's draws.
        glDisable(GL_FOG);
        m_cached = GetCachedModelCount();
        m_liveParts = Part::GetLivePartCount();
    }
    void TearDown() override
    {
        for (const std::string& name : m_names) {
            Model* model = FindCachedModel(name.c_str());
            if (model == nullptr)
                continue;
            EXPECT_EQ(model->GetReferenceCount(), 0) << name << " is still held";
            if (model->GetReferenceCount() == 0)
                ModelTest::Release(model);
        }
        EXPECT_EQ(GetCachedModelCount(), m_cached);
        EXPECT_EQ(Part::GetLivePartCount(), m_liveParts);
        SetExoSystem(nullptr);
        DeviceTest::DeviceFixture::TearDown();
    }

    // Writes and reads the model into the cache.
    Model* Cache(const DataTools::ModelSpec& spec)
    {
        Model* model = ModelTest::Load(DataTools::WriteBinaryModel(spec));
        if (model != nullptr)
            m_names.push_back(spec.name);
        return model;
    }

    CExoSystem m_system;
    std::vector<std::string> m_names;
    std::size_t m_cached = 0;
    std::int32_t m_liveParts = 0;
};

// A model node list entry with the given kind, name, place and children.
inline DataTools::ModelNodeSpec Node(std::uint16_t type, const char* name, DataTools::ModelPoint position = {},
                                     std::vector<int> children = {})
{
    DataTools::ModelNodeSpec node;
    node.type = type;
    node.name = name;
    node.position = position;
    node.children = std::move(children);
    return node;
}

// A gob of a scene that runs the test's work in its update, while its
// scene is the current one.
class SceneProbe : public Gob {
public:
    SceneProbe() : Gob("mr_probe") {}
    void Update(float /*seconds*/) override
    {
        if (work)
            work();
    }
    std::function<void()> work;
};

// Runs the work with the scene current, as its update does.
inline void WithCurrentScene(Scene& scene, std::function<void()> work)
{
    SceneProbe probe;
    probe.work = std::move(work);
    probe.SetScene(&scene);
    scene.Update(0.0f);
    probe.SetScene(nullptr);
}

} // namespace GobTest
