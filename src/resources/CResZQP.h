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
    // "ZQP V1.0B" and four bytes not read; the code follows.
    static constexpr std::int32_t kHeaderSize = 13;

    // True when the bytes start with the header of a compiled script of
    // version 1.0: "ZQP V", the tens digit, ".", the units digit, "B". A
    // digit counts with its value only when it is '1' to '9'.
    static bool IsCompiledScriptHeader(const std::uint8_t* data, std::int32_t size);

    // Records the file's bytes; rejects a resource without data or whose
    // header is not that of a compiled script (HasRejectedHeader then tells
    // the loader why, so that a bad file and a missing one stay two
    // different failures).
    bool OnDataLoaded() override;
    // Drops the recorded bytes before the manager frees them.
    bool OnDataFreed() override;

    // The whole file as recorded; null and 0 while none is.
    const std::uint8_t* GetCode() const { return m_code; }
    std::int32_t GetCodeSize() const { return m_codeSize; }
    // True when the last data loaded was refused for its header.
    bool HasRejectedHeader() const { return m_rejectedHeader; }

private:
    bool m_loaded = false;
    bool m_rejectedHeader = false;
    std::int32_t m_codeSize = 0;
    const std::uint8_t* m_code = nullptr;
};
