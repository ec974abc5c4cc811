// The sound-set resource (type 2060, "ssf"): a creature's voice, mapping 28
// numbered situations to talk-table entries whose sounds are the lines to
// play. CSoundSet binds it by name and reads the entry of a situation.
#pragma once

#include <cstdint>

#include "resources/CRes.h"

class CResSSF : public CRes {
public:
    static constexpr std::uint16_t kResourceType = 2060;
    static constexpr int kSituationCount = 28;
    // The uint32 offset of the table of 28 uint32 string references.
    static constexpr std::uint64_t kTableOffsetOffset = 8;
    static constexpr std::uint64_t kReferenceSize = 4;

    // Accepts the data when the table of references lies wholly inside it,
    // so that no situation is ever read from outside; refuses it otherwise.
    bool OnDataLoaded() override;
    bool OnDataFreed() override;

    bool IsLoaded() const { return m_loaded; }

private:
    bool m_loaded = false;
};
