// The room layout resource (type 3000, "lyt"): the raw text of an area's
// layout file. CLYT binds it by name, pins it and parses the text into the
// area's rooms, the track-racing minigame's lists and the hooks.
#pragma once

#include <cstdint>

#include "resources/CRes.h"

class CResLYT : public CRes {
public:
    static constexpr std::uint16_t kResourceType = 3000;

    // Records the text; rejects a resource without data.
    bool OnDataLoaded() override;
    // Drops the recorded text before the manager frees it.
    bool OnDataFreed() override;

    // The text as recorded, not terminated; null and 0 while none is.
    const std::uint8_t* GetLayoutText() const { return m_text; }
    std::int32_t GetLayoutSize() const { return m_size; }

private:
    bool m_loaded = false;
    std::int32_t m_size = 0;
    const std::uint8_t* m_text = nullptr;
};
