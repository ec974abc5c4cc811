// The base that the server's and the client's areas share: the area
// properties both sides keep (lighting, fog, weather, grass, shadows, camera
// style), the arrays of room and walk data the derived areas fill, and the
// list of bounding boxes of the doors and placeables that block lines. Both
// area classes derive from it first and from CGameObject second; the server
// area fills the properties from the area file, the client area from the
// area message.
//
// Also home of the 2D segment intersection that trigger, encounter and
// area-of-effect shapes use.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "exobase/CExoArray.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "resources/CResName.h"

// The values of an area file (and of the area message) that both sides keep,
// under the area file's keys.
struct CQVAreaProperties {
    static constexpr std::int32_t kDefaultDayNightCycle = 1;
    static constexpr std::uint8_t kDefaultShadowOpacity = 50;

    // "Flags"; bit 0: no weather.
    std::uint32_t flags = 0;
    // Set by the server's layout load and sent to the client area.
    std::int32_t layoutValues[2] = {0, 0};

    // Set through SetBackgroundValues.
    Vector backgroundColor;
    float sceneValues[2] = {0.0f, 0.0f};

    std::uint32_t moonAmbientColor = 0;
    std::uint32_t moonDiffuseColor = 0;
    std::uint32_t moonFogColor = 0;
    float moonFogNear = 0.0f;
    float moonFogFar = 0.0f;
    std::uint8_t moonFogOn = 0;
    std::int32_t moonShadows = 0;
    std::uint32_t sunAmbientColor = 0;
    std::uint32_t sunDiffuseColor = 0;
    std::uint32_t sunFogColor = 0;
    float sunFogNear = 0.0f;
    float sunFogFar = 0.0f;
    std::uint8_t sunFogOn = 0;
    std::int32_t sunShadows = 0;
    std::int32_t dayNightCycle = kDefaultDayNightCycle;
    // Set through SetIsNight.
    std::int32_t isNight = 0;
    std::uint8_t chanceRain = 0;
    std::uint8_t chanceSnow = 0;
    std::uint8_t chanceLightning = 0;
    // Set through SetWindPower.
    std::uint8_t windPower = 0;
    std::uint32_t dynAmbientColor = 0;
    std::int32_t noRest = 0;
    std::uint8_t shadowOpacity = kDefaultShadowOpacity;
    std::int32_t cameraStyle = 0;
    CResName defaultEnvMap;
    std::uint32_t grassAmbient = 0;
    std::uint32_t grassDiffuse = 0;
    float grassDensity = 0.0f;
    float grassQuadSize = 0.0f;
    float grassProbLL = 0.0f;
    float grassProbLR = 0.0f;
    float grassProbUL = 0.0f;
    float grassProbUR = 0.0f;
    CResName grassTexName;
    float alphaTest = 0.0f;
};

class CQVArea {
public:
    // Arrays of room and walk data kept for the derived areas.
    static constexpr int kGridArrayCount = 7;
    // The blocking-box list's first allocation; later ones double it.
    static constexpr std::int32_t kMinBlockingBoxCapacity = 8;

    // The bounding box of a blocking object.
    struct BlockingBox {
        Vector minimum;
        Vector maximum;
    };

    CQVArea();
    virtual ~CQVArea();
    CQVArea(const CQVArea&) = delete;
    CQVArea& operator=(const CQVArea&) = delete;

    // 1 when the object is one of the list's entries; never here: only the
    // server area keeps ignore lists.
    virtual std::int32_t IsInIgnoreList(const CQVSObject* object, const CExoArray<CQVSObject*>* list);
    // Stores the two scene values and the background colour; 1.
    virtual std::int32_t SetBackgroundValues(float sceneValue0, float sceneValue1, float red, float green,
                                             float blue);
    // Stores "IsNight"; 1.
    virtual std::int32_t SetIsNight(std::uint32_t isNight);
    // Stores "WindPower"; 1.
    virtual std::int32_t SetWindPower(std::uint8_t windPower);

    // Drops the grid arrays and the blocking-box list; the server area starts
    // from it.
    void ResetGrid();

    // Appends the object's box and returns the new count; placeables and
    // doors call it when their walkmesh is placed.
    std::int32_t AddBlockingBox(ObjectId id, const Vector& minimum, const Vector& maximum);
    // Removes the first entry of the object, keeping the others in order;
    // 0 when the list holds no such id.
    std::int32_t RemoveBlockingBox(ObjectId id);
    std::int32_t GetBlockingBoxCount() const { return m_blockingBoxCount; }
    std::int32_t GetBlockingBoxCapacity() const { return m_blockingBoxCapacity; }
    // The index must be below the count.
    const BlockingBox& GetBlockingBox(std::int32_t index) const { return m_blockingBoxes[index]; }
    ObjectId GetBlockingBoxId(std::int32_t index) const { return static_cast<ObjectId>(m_blockingIds[index]); }

    // Whether segment A, (x1, y1) to (x2, y2), meets segment B, (x3, y3) to
    // (x4, y4), in the plane. The crossing of their lines goes to x and y
    // whenever it is computed, also when it lies outside a segment. Segments
    // that point the same way never meet; ends count as inside.
    static bool IntersectSegments(float& x, float& y, float x1, float y1, float x2, float y2, float x3, float y3,
                                  float x4, float y4);

    CQVAreaProperties& GetProperties() { return m_properties; }
    const CQVAreaProperties& GetProperties() const { return m_properties; }

protected:
    // Hands the base one of the derived area's grid arrays to keep and free.
    template <typename T>
    void SetGridArray(int index, std::unique_ptr<T[]> elements, std::int32_t count)
    {
        m_gridArrays[index].elements = GridElements(elements.release(), &DeleteElements<T>);
        m_gridArrays[index].count = count;
    }
    template <typename T>
    T* GetGridArray(int index) const
    {
        return static_cast<T*>(m_gridArrays[index].elements.get());
    }
    std::int32_t GetGridArrayCount(int index) const { return m_gridArrays[index].count; }

private:
    using GridElements = std::unique_ptr<void, void (*)(void*)>;

    template <typename T>
    static void DeleteElements(void* elements)
    {
        delete[] static_cast<T*>(elements);
    }
    static void DeleteNothing(void*) {}

    struct GridArray {
        GridElements elements{nullptr, &DeleteNothing};
        std::int32_t count = 0;
    };

    CQVAreaProperties m_properties;

    std::array<GridArray, kGridArrayCount> m_gridArrays;

    std::int32_t m_blockingBoxCapacity = 0;
    std::int32_t m_blockingBoxCount = 0;
    std::unique_ptr<BlockingBox[]> m_blockingBoxes;
    // An ObjectId per entry, in an 8-byte slot.
    std::unique_ptr<std::uint64_t[]> m_blockingIds;
};
