// The compiled script resource (type 2010, "zqp"): the bytes of one compiled
// script file as the script machine loads them. The machine binds it by name
// through its resource holder, pins it, checks the header, copies the code
// into a run level and lets it go again.
#pragma once

#include <cstdint>

#include "resources/CRes.h"

class CResZQP : public CRes {
public:
    static constexpr std::uint16_t kResourceType = 2010;

    // Records the file's bytes; rejects a resource without data. The header
    // is the loader's to check, so that a bad header and a missing file stay
    // two different failures.
    bool OnDataLoaded() override;
    // Drops the recorded bytes before the manager frees them.
    bool OnDataFreed() override;

    // The whole file as recorded; null and 0 while none is.
    const std::uint8_t* GetCode() const { return m_code; }
    std::int32_t GetCodeSize() const { return m_codeSize; }

private:
    bool m_loaded = false;
    std::int32_t m_codeSize = 0;
    const std::uint8_t* m_code = nullptr;
};
