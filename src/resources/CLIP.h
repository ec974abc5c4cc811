// The lip-sync keys of one voiced line: when the speaking creature's face
// shows which mouth shape. The client creature that speaks loads one for
// each voiced line, turns the keys into an animation track and unloads it.
#pragma once

#include <cstdint>

#include "resources/ByteReader.h"
#include "resources/CResHelper.h"
#include "resources/CResLIP.h"
#include "resources/CResName.h"

class CLIP : public CResHelper<CResLIP, CResLIP::kResourceType> {
public:
    // "LIP V1.0", the line's length (float), the key count (uint32), then the
    // keys packed with no padding: a float time and a mouth shape byte.
    static constexpr std::uint32_t kHeaderSize = 16;
    static constexpr std::uint32_t kKeySize = 5;

    CLIP() = default;
    // Releases the pin of a loaded file before the holder lets go.
    ~CLIP() override;

    // Binds to the file of that name, pins it and reads its header; the
    // keys are read in place while it stays pinned, until Unload. False when
    // the resource cannot be pinned, has another header, or claims more keys
    // than it holds.
    bool Load(const CResName& name);
    // Releases the pin; the key queries answer 0 from then on.
    void Unload();
    bool IsLoaded() const { return m_loaded; }

    std::uint32_t GetKeyCount() const { return m_keyCount; }
    float GetLength() const { return m_length; }
    // 0 for an index at or beyond the count.
    float GetKeyTime(std::uint32_t index) const;
    std::uint8_t GetKeyShape(std::uint32_t index) const;

private:
    bool m_loaded = false;
    std::uint32_t m_keyCount = 0;
    float m_length = 0.0f;
    // The keys inside the pinned data.
    ByteReader m_keys;
};
