// The base of every object that uses a resource by name: a 2DA table, a
// layout, a texture, a model, a script, a sound set, the name generator. It
// binds a name and a fixed resource type to the one shared resource object of
// that key, so that every holder of the same key shares one loaded copy. A
// holder never frees the resource's data itself; it pins the resource around
// each use of the bytes, and the last holder to let go deletes the object.
#pragma once

#include <cstdint>

#include "resources/CExoResourceManager.h"
#include "resources/CResName.h"

template <typename ResourceClass, std::uint16_t ResourceType>
class CResHelper {
public:
    static constexpr std::uint16_t kResourceType = ResourceType;

    CResHelper() = default;
    virtual ~CResHelper() { Unbind(); }
    CResHelper(const CResHelper&) = delete;
    CResHelper& operator=(const CResHelper&) = delete;

    // Binds the holder to the name: lets go of the resource bound before,
    // then shares the object already attached to the key or makes and
    // attaches a new one. The empty name leaves the holder unbound; binding
    // the bound name again does nothing, whatever prefetch asks.
    void SetResName(const CResName& name, bool prefetch = false)
    {
        if (name == m_name) {
            return;
        }
        Unbind();
        if (name == "") {
            m_name = CResName();
            return;
        }
        CExoResourceManager* const manager = GetExoResourceManager();
        CRes* const shared = manager ? manager->FindResourceObject(name, ResourceType) : nullptr;
        if (shared != nullptr) {
            m_resource = static_cast<ResourceClass*>(shared);
        } else {
            m_resource = new ResourceClass();
            if (manager != nullptr) {
                manager->AttachResourceObject(name, ResourceType, m_resource);
            }
        }
        // A resource already loaded takes no request, and this holder must
        // then not withdraw another holder's request when it lets go.
        if (prefetch) {
            m_prefetching = m_resource->Prefetch();
        }
        m_name = name;
    }

    const CResName& GetResName() const { return m_name; }
    // The shared resource; null while no name is bound.
    ResourceClass* GetRes() const { return m_resource; }

private:
    // Withdraws this holder's request and its share of the resource; the
    // last holder deletes the object.
    void Unbind()
    {
        if (m_resource == nullptr || !m_name.IsSet()) {
            return;
        }
        if (m_prefetching) {
            m_resource->CancelPrefetch();
            m_prefetching = false;
        }
        CExoResourceManager* const manager = GetExoResourceManager();
        if (manager == nullptr || manager->DetachResourceObject(m_resource) == 0) {
            delete m_resource;
        }
        m_resource = nullptr;
    }

    bool m_prefetching = false;
    ResourceClass* m_resource = nullptr;
    CResName m_name;
};
