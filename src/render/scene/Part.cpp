#include "render/scene/Part.h"

#include "render/scene/FrameLists.h"

Part::~Part()
{
    while (!m_children.empty()) {
        delete m_children.back();
        m_children.pop_back();
    }
}

void Part::AddChild(Part* child)
{
    child->m_parent = this;
    m_children.push_back(child);
}

PartEmitter::~PartEmitter()
{
    RemovePartFromFrameLists(this);
}
