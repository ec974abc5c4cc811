// The lip-sync resource (type 3004, "lip"): the bytes of the file that goes
// with a voiced line. CLIP binds it by name, pins it and reads its keys in
// place while the speaking creature turns them into an animation track.
#pragma once

#include <cstdint>

#include "resources/CRes.h"

class CResLIP : public CRes {
public:
    static constexpr std::uint16_t kResourceType = 3004;

    // Records the bytes; rejects a resource without data. The header is the
    // loader's to check.
    bool OnDataLoaded() override;
    // Drops the recorded bytes before the manager frees them.
    bool OnDataFreed() override;

    // The file as recorded; null and 0 while none is.
    const std::uint8_t* GetLipData() const { return m_data; }
    std::int32_t GetLipSize() const { return m_size; }

private:
    bool m_loaded = false;
    std::int32_t m_size = 0;
    const std::uint8_t* m_data = nullptr;
};
