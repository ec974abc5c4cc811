// The walkmesh resource (room "wok", door "dwk" and placeable "pwk" types):
// the bytes of one walkmesh file. The binary form is recognised by its magic
// and used where it lies: the meshes point their arrays into the data while
// they keep the resource pinned. Data without the magic is a text walkmesh,
// which the mesh parses and lets go.
#pragma once

#include <cstdint>

#include "resources/CRes.h"

class CResDZN : public CRes {
public:
    static constexpr std::uint16_t kRoomType = 2016;
    static constexpr std::uint16_t kDoorType = 2052;
    static constexpr std::uint16_t kPlaceableType = 2053;

    // Keeps the data and, when it starts with the magic, the header.
    bool OnDataLoaded() override;
    bool OnDataFreed() override;

    // True when the data starts with "DZN V1.0".
    bool IsBinary() const { return m_header != nullptr; }
    const std::uint8_t* GetWalkmeshData() const { return m_data; }
    std::int32_t GetWalkmeshSize() const { return m_size; }
    // The header of a binary walkmesh; null otherwise.
    const std::uint8_t* GetHeader() const { return m_header; }

private:
    bool m_parsed = false;
    std::int32_t m_size = 0;
    const std::uint8_t* m_data = nullptr;
    const std::uint8_t* m_header = nullptr;
};
