// The model resource (type 2002, "mdl"): the bytes of one model file. The
// renderer's models read their binary or text form from it, and the server's
// walkmeshes fall back on the text form it holds when no walkmesh resource
// of the model's name exists. The class asks for spare bytes before the
// data, where a pinned asset writes its owner tag.
#pragma once

#include <cstdint>

#include "resources/CRes.h"

class CResMDL : public CRes {
public:
    static constexpr std::uint16_t kResourceType = 2002;

    CResMDL();

    bool OnDataLoaded() override;
    bool OnDataFreed() override;

    // The whole file; null and 0 before the data is loaded.
    const std::uint8_t* GetData() const { return m_data; }
    std::int32_t GetSize() const { return m_size; }

private:
    bool m_parsed = false;
    std::int32_t m_size = 0;
    const std::uint8_t* m_data = nullptr;
};
