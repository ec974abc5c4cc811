// What the text model tests share: a device, a base system and models read
// from texts, destroyed after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exobase/CExoSystem.h"
#include "exobase/TextStream.h"
#include "render/device/DeviceTestSupport.h"
#include "render/device/GLRender.h"
#include "render/models/Model.h"
#include "render/models/TextModelReader.h"
#include "support/WarningsLog.h"

namespace ModelTest {

class TextModelFixture : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        SetExoSystem(&m_system);
        GLRender::SetupDevice();
    }
    void TearDown() override
    {
        for (Model* model : m_models)
            model->Destroy();
        Zel::remove(kWarningsLogFileName);
        SetExoSystem(nullptr);
        DeviceTest::DeviceFixture::TearDown();
    }

    // The model a text reads to; null when it is refused.
    Model* Read(const std::string& text)
    {
        TextStream* stream = PushTextMemoryStream(text.data(), static_cast<int>(text.size()));
        Model* model = ReadTextModel("test.mdl");
        CloseTextStream(stream, 0);
        if (model != nullptr)
            m_models.push_back(model);
        return model;
    }
    // The one node of the kind, with the lines given, under a model's root;
    // null when the model is refused.
    ModelNode* ReadNode(const std::string& kind, const std::string& lines)
    {
        Model* model = Read("model tq_one\nnode dummy tq_root\nparent NULL\nendnode\nnode " + kind +
                            " tq_node\nparent tq_root\n" + lines + "endnode\nendmodel\n");
        return model != nullptr ? model->rootNode->children[0] : nullptr;
    }

    CExoSystem m_system;
    std::vector<Model*> m_models;
};

} // namespace ModelTest
