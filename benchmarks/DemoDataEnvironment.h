// What the benchmarks of the demo quay run in: the platform started in the
// resource folder with an OpenGL ES 2.0 context (SDL's offscreen driver in
// CI), the engine's aliases, a resource manager over the override folder
// and the demo module's archive with the texture providers, and the rules
// read from those sources. Declare it before the objects that use them, so
// that they go first.
#pragma once

#include <memory>

#include "GLBenchmarkContext.h"
#include "exobase/CExoSystem.h"
#include "platform/DeviceServices.h"
#include "platform/PlatformCore.h"
#include "render/textures/ResourceProviders.h"
#include "resources/CExoResourceManager.h"
#include "server/rules/CQVRules.h"

namespace Bench {

class DemoDataEnvironment {
public:
    DemoDataEnvironment()
    {
        Zel::StartPlatform(nullptr);
        m_ready = Zel::ChangeToResourceFolder() && EnsureGLContext();
        if (!m_ready) {
            return;
        }
        m_system.SetUpAliases("");
        SetExoSystem(&m_system);
        SetExoResourceManager(&m_resources);
        m_ready = m_resources.AddDirectorySource("OVERRIDE:") &&
                  m_resources.AddArchiveSource("MODULES:zel_tidewater", CExoResourceManager::kPriorityBeforeImages);
        InstallResourceProviders();
        // The rules read their tables from the sources as they are made.
        m_rules = std::make_unique<CQVRules>();
        SetRules(m_rules.get());
    }

    ~DemoDataEnvironment()
    {
        // The rules' tables let go of their shared resources while the
        // manager still counts the holders: without it, each holder would
        // delete the shared one.
        SetRules(nullptr);
        m_rules.reset();
        SetExoResourceManager(nullptr);
        SetExoSystem(nullptr);
    }

    DemoDataEnvironment(const DemoDataEnvironment&) = delete;
    DemoDataEnvironment& operator=(const DemoDataEnvironment&) = delete;

    // False without the resource folder, a GL context or the demo module.
    bool IsReady() const { return m_ready; }

private:
    bool m_ready = false;
    CExoSystem m_system;
    CExoResourceManager m_resources{64 * 1024 * 1024};
    std::unique_ptr<CQVRules> m_rules;
};

} // namespace Bench
