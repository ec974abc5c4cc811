#include "client/CQVCSoundObject.h"

#include <algorithm>

CQVCSoundObject::CQVCSoundObject() : CQVCObject(kObjectTypeSoundObject) {}

void CQVCSoundObject::FadeOut(std::int32_t milliseconds)
{
    m_playing = false;
    m_fadeMilliseconds = m_streamed ? std::max(milliseconds, 0) : 0;
}

void CQVCSoundObject::SetVolume(std::int32_t volume)
{
    m_volume = std::clamp(volume, 0, kMaxVolume);
}
