#pragma once
// A component that plays one clip at a time at its volume, once or looping. It is playing from
// play() until the clip's length has passed on the unscaled clock (or until stop() for a loop):
// the frame clock decides, not the mixer's thread, so a headless run repeats exactly and a
// silent machine keeps the same timing. The sound itself goes to Audio when it is open.
//
// Every play is an "audio" record of the event log: "op": "play", "clip" (the resource path),
// "volume", "loop".
#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioClip;

class AudioSource final : public Component {
public:
    const AudioClip* clip() const { return m_clip; }
    void setClip(const AudioClip* clip) { m_clip = clip; }
    float volume() const { return m_volume; }
    /// [0, 1]; a sound already playing follows.
    void setVolume(float volume);
    bool loop() const { return m_loop; }
    void setLoop(bool loop) { m_loop = loop; }

    /// Starts the clip from its beginning (stopping what this source played); nothing without
    /// a clip.
    void play();
    void stop();
    bool isPlaying() const;

protected:
    void onDisable() override { stop(); }

private:
    const AudioClip* m_clip = nullptr;
    float m_volume = 1.0f;
    bool m_loop = false;
    bool m_playing = false;
    double m_endsAt = 0;
    Audio::Voice m_voice;
};

}  // namespace engine
