#include "server/world/CQVSArea.h"

CQVSArea::CQVSArea(ObjectId id) : CGameObject(kObjectTypeArea, id)
{
    ResetGrid();
}

CQVSArea::~CQVSArea() = default;

std::int32_t CQVSArea::IsInIgnoreList(const CQVSObject* object, const CExoArray<CQVSObject*>* list)
{
    if (object == nullptr || list == nullptr) {
        return 0;
    }
    for (int index = 0; index < list->GetCount(); ++index) {
        if ((*list)[index] == object) {
            return 1;
        }
    }
    return 0;
}
