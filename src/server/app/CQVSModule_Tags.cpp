// The module's tag look-ups over its tag table.
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"

std::int32_t CQVSModule::AddTaggedObject(const CExoText& tag, ObjectId id)
{
    return m_tags.Add(tag, id);
}

std::int32_t CQVSModule::RemoveTaggedObject(const CExoText& tag, ObjectId id)
{
    return m_tags.Remove(tag, id);
}

ObjectId CQVSModule::FindObjectByTag(const CExoText& tag, std::uint8_t objectType, std::int32_t n) const
{
    const CServerExoApp* server = GetServerExoApp();
    if (server == nullptr) {
        return kInvalidObjectId;
    }
    // Tags are filed in lower case; only objects that still exist and are
    // of the type count.
    return m_tags.FindNth(tag.ToLower(), n, [server, objectType](ObjectId id) {
        const CGameObject* object = server->FindGameObject(id);
        return object != nullptr && object->GetObjectType() == objectType;
    });
}

ObjectId CQVSModule::FindWaypointByTag(const CExoText& tag) const
{
    return FindObjectByTag(tag, kObjectTypeWaypoint, 0);
}

ObjectId CQVSModule::GetObjectByTag(const CExoText& tag, std::int32_t n) const
{
    return m_tags.GetNth(tag, n);
}
