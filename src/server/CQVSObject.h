// The base of every server game object.
#pragma once

#include <cstdint>

class CQVSArea;

using ObjectId = std::uint32_t;
constexpr ObjectId kInvalidObjectId = 0x7F000000;

class CQVSObject {
public:
    virtual ~CQVSObject() = default;

    // The area whose id the object holds; null when it is in no area.
    CQVSArea* LookUpArea() const { return m_area; }
    void SetArea(CQVSArea* area) { m_area = area; }

private:
    CQVSArea* m_area = nullptr;
};

// A server area.
class CQVSArea : public CQVSObject {};

// A server creature.
class CQVSCreature : public CQVSObject {};

// A connected player's record on the server.
class CQVSClient {};
