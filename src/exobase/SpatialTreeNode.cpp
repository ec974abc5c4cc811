/*
 * Grows the clip-plane lists by reallocation and tears subtrees down recursively, back before
 * front.
 */
#include "exobase/SpatialTreeNode.h"

#include <algorithm>

void PlaneList::Add(const Plane& plane)
{
    if (m_count == m_capacity) {
        const std::uint32_t capacity = m_capacity == 0 ? kTreeListFirstCapacity : m_capacity * 2;
        auto planes = std::make_unique<Plane[]>(capacity);
        std::copy(m_planes.get(), m_planes.get() + m_count, planes.get());
        // This frees the old array, so references obtained from operator[] dangle after growth.
        m_planes = std::move(planes);
        m_capacity = capacity;
    }
    m_planes[m_count++] = plane;
}

SpatialTreeNode::SpatialTreeNode(const Plane& splitPlane) : plane(splitPlane) {}

SpatialTreeNode::~SpatialTreeNode()
{
    // Left to implicit member destruction, front would go before back.
    back.reset();
    front.reset();
}
