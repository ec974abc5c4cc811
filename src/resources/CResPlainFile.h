// The base of the renderer's resources whose file has no header at the
// resource level: the whole file is the payload, which the model, vertex-data,
// texture-info and room-visibility readers take as it stands. The classes ask
// for spare bytes before the data.
#pragma once

#include <cstdint>

#include "resources/CRes.h"

class CResPlainFile : public CRes {
public:
    CResPlainFile();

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
