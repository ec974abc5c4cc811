// The bark bubble: a one-line remark an object makes outside a conversation,
// shown across the top of the game while its voice plays, or, without a
// voice, for a time by the length of its text, and only while the speaker
// stands near the party's leader. The in-game director makes it with the
// in-game panels, owns it, and takes it off while the in-game menu is up.
#pragma once

#include <cstdint>
#include <memory>

#include "audio/CExoSoundStream.h"
#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "gui/CQVGuiLabel.h"
#include "gui/CQVGuiPanel.h"
#include "resources/CResName.h"

class CClientExoApp;

class CQVGuiBarkBubble : public CQVGuiPanel {
public:
    static constexpr const char* kLayoutName = "barkbubble";
    // Seconds on screen without a voice: a second, and this much a character.
    static constexpr float kSecondsPerCharacter = 0.11f;
    static constexpr float kBaseSeconds = 1.0f;
    // A frame this long or longer (a load, a stall) does not count down.
    static constexpr float kLongestCountedFrame = 1.5f;
    // The speaker is heard this near the party's leader (squared, 6 units).
    static constexpr float kHearingRangeSquared = 36.0f;
    static constexpr std::int32_t kVoiceGroup = 26;
    static constexpr std::int32_t kTextInset = 5;
    static constexpr std::int32_t kHeightPadding = 10;
    static constexpr std::int32_t kPhoneHeightPadding = 15;
    static constexpr float kPhoneTextScale = 1.2f;

    explicit CQVGuiBarkBubble(CQVGuiDirector* director);
    ~CQVGuiBarkBubble() override;

    void SetExtent(const CQVGuiExtent& extent) override;
    void Draw(float timeStep) override;

    // The remark of the speaker (the invalid id for none) with its voice
    // (none when unset) and whether it shows however far the speaker is.
    void SetBark(ObjectId speaker, const CExoText& text, const CResName& voice, bool alwaysShown);
    // The remark goes (no speaker and an empty text).
    void SetBark(ObjectId speaker, const CExoText& text) { SetBark(speaker, text, CResName(), false); }
    // Around the in-game menu: the voice holds and the bubble leaves, and
    // both come back.
    void Suspend();
    void Resume();
    // With the flag the voice stops and the bubble leaves (a conversation
    // starts).
    void StopSound(std::int32_t flag);

    ObjectId GetSpeaker() const { return m_speaker; }
    const CExoText& GetText() const { return m_label.GetText().GetStyle().GetText(); }
    float GetDisplayTime() const { return m_displayTime; }
    bool IsAlwaysShown() const { return m_alwaysShown; }
    const CExoSoundStream* GetVoice() const { return m_voice.get(); }
    CQVGuiLabel& GetLabel() { return m_label; }
    // The layout's place, which the bubble keeps.
    const CQVGuiExtent& GetLayoutExtent() const { return m_layoutExtent; }

private:
    // The speaker may be seen: none, no leader, or near enough.
    bool MayShow() const;
    void Leave();
    CClientExoApp* Client() const;

    CQVGuiLabel m_label;
    CQVGuiExtent m_layoutExtent;
    float m_displayTime = 0.0f;
    std::unique_ptr<CExoSoundStream> m_voice;
    std::int32_t m_voiceStarted = 0;
    ObjectId m_speaker = kInvalidObjectId;
    bool m_alwaysShown = false;
};
