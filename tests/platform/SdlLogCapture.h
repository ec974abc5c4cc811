// Collects what SDL_Log writes while the object lives, so tests of the
// device services can check the lines they log; the earlier output is put
// back after. Lines may come from other threads.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Zel::Test {

class SdlLogCapture {
public:
    SdlLogCapture()
    {
        SDL_LogGetOutputFunction(&m_previous, &m_previousData);
        SDL_LogSetOutputFunction(&Capture, this);
    }
    ~SdlLogCapture() { SDL_LogSetOutputFunction(m_previous, m_previousData); }
    SdlLogCapture(const SdlLogCapture&) = delete;
    SdlLogCapture& operator=(const SdlLogCapture&) = delete;

    std::vector<std::string> Lines() const
    {
        std::lock_guard guard(m_lock);
        return m_lines;
    }

    // True when a line contains text.
    bool Contains(std::string_view text) const
    {
        const std::vector<std::string> lines = Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

private:
    static void Capture(void* self, int, SDL_LogPriority, const char* message)
    {
        auto& capture = *static_cast<SdlLogCapture*>(self);
        std::lock_guard guard(capture.m_lock);
        capture.m_lines.emplace_back(message ? message : "");
    }

    SDL_LogOutputFunction m_previous = nullptr;
    void* m_previousData = nullptr;
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

} // namespace Zel::Test
