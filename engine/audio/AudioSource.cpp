/*
 * Times a sound by the unscaled frame clock while passing start, stop and volume changes to the
 * audio output. The end time is set without looking at the voice, so isPlaying answers alike
 * whether or not a voice was given.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/log/EventLog.h"
#include "engine/resources/Json.h"
#include "engine/time/Time.h"

namespace engine {

void AudioSource::setVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_playing) Audio::get().setVolume(m_voice, m_volume);
}

void AudioSource::play() {
    if (!m_clip) return;
    stop();
    m_playing = true;
    m_endsAt = Time::unscaledTime() + m_clip->length();
    m_voice = Audio::get().play(*m_clip, m_volume, m_loop);
    auto& events = EventLog::get();
    if (events.enabled())
        events.write("audio", Json{{"op", "play"}, {"clip", m_clip->path()}, {"volume", m_volume}, {"loop", m_loop}});
}

void AudioSource::stop() {
    if (!m_playing) return;
    m_playing = false;
    Audio::get().stop(m_voice);
    m_voice = {};
}

bool AudioSource::isPlaying() const {
    if (!m_playing) return false;
    // m_playing stays set after a one-shot sound has run out; the clock comparison is what reports
    // its end.
    return m_loop || Time::unscaledTime() < m_endsAt;
}

}  // namespace engine
