#pragma once
// The game's sound: effects from a small recycled pool of sources, one music channel, and the
// sound and music volumes, saved. Effects are not placed in space: every source sits on the
// manager's own object. The identifiers are SoundIds': the bites, the two music loops (menus,
// play), and the effects of the screens and the match.
//
// Created on first use on its own persistent object and kept for the run. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/math/Vec.h"
#include "engine/scene/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

class AudioManager final : public Singleton<AudioManager> {
public:
    static constexpr const char* kSingletonName = "AudioManager";

    /// Sound identifiers and their built-in resource paths.
    std::map<int, std::string> audioPathDict{{1, "Audios/eat1"},       {2, "Audios/eat2"},   {3, "Audios/music"},
                                             {4, "Audios/music_play"}, {5, "Audios/tap"},    {6, "Audios/flip"},
                                             {7, "Audios/pickup"},     {8, "Audios/coin"},   {9, "Audios/win"},
                                             {10, "Audios/lose"},      {11, "Audios/alarm"}, {12, "Audios/tick"}};
    /// Clips already loaded (a path that could not be read caches as null).
    std::map<int, const engine::AudioClip*> audioClipDict;
    engine::AudioSource* musicAudioSource = nullptr;
    std::vector<engine::AudioSource*> unusedSoundAudioSourceList;
    std::vector<engine::AudioSource*> usedSoundAudioSourceList;
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
    std::string musicVolumePrefs = "MusicVolume";
    std::string soundVolumePrefs = "SoundVolume";
    /// The most idle sources kept.
    int poolCount = 3;

    /// Plays the clip once on a pooled source; `callback` runs when it has finished. An
    /// identifier without a path is a programming error (throws std::invalid_argument).
    void PlaySound(int id, std::function<void()> callback = {});
    /// Fades the music out over 0.5 s, then plays the clip on the music source at the music's
    /// level (musicVolume, silent while the sound is switched off). A loop already playing
    /// plays on.
    void PlayMusic(int id, bool loop);
    /// The music's level: musicVolume under the sound switch (soundVolume).
    float MusicLevel() const { return musicVolume * soundVolume; }
    /// The clip the music source was given last, or 0.
    int MusicId() const { return m_musicId; }
    /// Stops the music at once (a tester's switch; the game never stops it).
    void StopMusic();
    /// Plays the clip once on a temporary source at that position.
    void Play3dSound(int id, engine::Vec3 position);
    /// Sets the effects volume on every pooled source and stores it under "SoundVolume".
    void ChangeSoundVolume(float volume);
    /// Sets the music volume on the music source and stores it under "MusicVolume".
    void ChangeMusicVolume(float volume);
    /// The clip, loaded on first use; null for an identifier without a path.
    const engine::AudioClip* GetAudioClip(int id);

protected:
    void awake() override;
    void update() override;

private:
    engine::AudioSource* AddSource();
    void ReturnToPool(engine::AudioSource* source);

    /// The callbacks of the playing sources, by position in usedSoundAudioSourceList.
    std::vector<std::function<void()>> m_callbacks;
    std::vector<engine::Ref<engine::GameObject>> m_temporary;
    int m_musicId = 0;
};
