#include "client/CQVCObject.h"

#include "server/world/CQVSObject.h"

CQVCObject::CQVCObject(std::uint8_t objectType) : CGameObject(objectType, kInvalidObjectId) {}

CQVCObject::~CQVCObject()
{
    if (m_serverObject == nullptr) {
        return;
    }
    CQVSObject* const server = m_serverObject->AsServerObject();
    if (server != nullptr && server->GetCachedClientObject() == this) {
        server->ForgetClientObject();
    }
}
