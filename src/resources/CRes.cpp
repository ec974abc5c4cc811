/*
 * Hands requests about a resource's bytes to the resource manager, which does the loading and
 * releasing. The manager may be absent, so each call checks for it and then answers with null,
 * false, -1 or 0.
 */
#include "resources/CRes.h"

#include "resources/CExoKeyTable.h"
#include "resources/CExoResourceManager.h"

CRes::CRes() = default;

CRes::~CRes()
{
    // The derived part is already destroyed here, so a virtual call made on this object now
    // reaches the versions in CRes.
    if (CExoResourceManager* manager = GetExoResourceManager()) {
        manager->ForgetResource(*this);
    }
}

bool CRes::OnDataFreed()
{
    return true;
}

bool CRes::OnDataLoaded()
{
    return true;
}

bool CRes::PointDataAt(std::uint8_t* data, std::int32_t size)
{
    if (OwnsData()) {
        return false;
    }
    // m_allocation stays null, so the data can be pointed elsewhere again later.
    m_data = data;
    m_dataSize = size;
    return true;
}

std::uint8_t* CRes::Pin()
{
    CExoResourceManager* const manager = GetExoResourceManager();
    return manager ? manager->Demand(this) : nullptr;
}

int CRes::Unpin()
{
    CExoResourceManager* const manager = GetExoResourceManager();
    return manager ? manager->Release(this) : -1;
}

bool CRes::Prefetch()
{
    CExoResourceManager* const manager = GetExoResourceManager();
    return manager != nullptr && manager->Prefetch(this);
}

int CRes::CancelPrefetch()
{
    CExoResourceManager* const manager = GetExoResourceManager();
    return manager ? manager->CancelPrefetch(this) : 0;
}

bool CRes::GetNameAndType(CResName& name, std::uint16_t& type) const
{
    const CExoResourceManager* const manager = GetExoResourceManager();
    return manager != nullptr && manager->GetNameAndType(*this, name, type);
}

bool CRes::NoteRefusal() const
{
    if (m_keyEntry == nullptr) {
        return true;
    }
    // The mark sits on the key entry, not on this object, so another resource attached to the same
    // entry finds it set.
    const bool first = !m_keyEntry->refusalReported;
    m_keyEntry->refusalReported = true;
    return first;
}

bool CRes::ReadPrefix(int count, void* buffer)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    return manager != nullptr && manager->ReadPrefix(this, count, buffer);
}
