#include "render/scene/SceneTreeNode.h"

#include <algorithm>

#include "render/scene/Gob.h"

SceneTreeNode::~SceneTreeNode()
{
    delete contents;
    for (Gob* gob : ownGobs)
        delete gob;
}

void LinkRooms(SceneTreeNode* a, SceneTreeNode* b)
{
    if (a == nullptr || b == nullptr)
        return;
    if (std::find(b->visibleRooms.begin(), b->visibleRooms.end(), a) != b->visibleRooms.end())
        return;
    b->visibleRooms.push_back(a);
    a->visibleRooms.push_back(b);
}
