#include "presentation/AudioManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"

namespace {
constexpr float kMusicFade = 0.5f;
// Room for the pool and a burst of sounds without growing the lists in play.
constexpr size_t kListRoom = 16;
}  // namespace

void AudioManager::awake() {
    engine::SceneManager::get().markPersistent(&gameObject());
    musicAudioSource = gameObject().addComponent<engine::AudioSource>();
    unusedSoundAudioSourceList.reserve(kListRoom);
    usedSoundAudioSourceList.reserve(kListRoom);
    m_callbacks.reserve(kListRoom);
    // The saved volumes hold from the first sound on: the manager is made by the first sound,
    // which would otherwise play at full volume for a player who had switched sound off. The
    // music source's volume is applied only when music starts.
    auto& prefs = engine::prefs();
    if (prefs.hasKey(musicVolumePrefs)) musicVolume = prefs.getFloat(musicVolumePrefs, 1.0f);
    if (prefs.hasKey(soundVolumePrefs)) soundVolume = prefs.getFloat(soundVolumePrefs, 1.0f);
}

const engine::AudioClip* AudioManager::GetAudioClip(int id) {
    if (auto it = audioClipDict.find(id); it != audioClipDict.end()) return it->second;
    auto path = audioPathDict.find(id);
    if (path == audioPathDict.end()) return nullptr;
    const engine::AudioClip* clip = engine::AudioClips::get().load(path->second);
    audioClipDict[id] = clip;
    return clip;
}

engine::AudioSource* AudioManager::AddSource() {
    auto* source = gameObject().addComponent<engine::AudioSource>();
    source->setVolume(soundVolume);
    source->setLoop(false);
    return source;
}

void AudioManager::PlaySound(int id, std::function<void()> callback) {
    if (!audioPathDict.count(id)) throw std::invalid_argument("no sound with id " + std::to_string(id));
    // 1. The first idle source, or 2. a new one when every source is busy.
    engine::AudioSource* source = nullptr;
    if (!unusedSoundAudioSourceList.empty()) {
        source = unusedSoundAudioSourceList.front();
        unusedSoundAudioSourceList.erase(unusedSoundAudioSourceList.begin());
    } else {
        source = AddSource();
    }
    usedSoundAudioSourceList.push_back(source);
    m_callbacks.push_back(std::move(callback));
    // A clip that could not be read has been reported; the source still takes its turn.
    source->setClip(GetAudioClip(id));
    // 3. Start; update() gives the source back once it has finished.
    source->play();
}

void AudioManager::update() {
    // 4. Once a frame: sources that have finished go back to the pool, then their callbacks run.
    for (size_t i = 0; i < usedSoundAudioSourceList.size();) {
        engine::AudioSource* source = usedSoundAudioSourceList[i];
        if (source->isPlaying()) {
            ++i;
            continue;
        }
        std::function<void()> done = std::move(m_callbacks[i]);
        usedSoundAudioSourceList.erase(usedSoundAudioSourceList.begin() + static_cast<std::ptrdiff_t>(i));
        m_callbacks.erase(m_callbacks.begin() + static_cast<std::ptrdiff_t>(i));
        ReturnToPool(source);
        if (done) done();
    }
    for (size_t i = 0; i < m_temporary.size();) {
        engine::GameObject* o = m_temporary[i].get();
        auto* source = o ? o->getComponent<engine::AudioSource>() : nullptr;
        if (source && source->isPlaying()) {
            ++i;
            continue;
        }
        if (o && !o->isDestroying()) engine::GameObject::destroy(o);
        m_temporary.erase(m_temporary.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioManager::ReturnToPool(engine::AudioSource* source) {
    if (static_cast<int>(unusedSoundAudioSourceList.size()) >= poolCount) {
        engine::GameObject::destroy(source);
        return;
    }
    if (std::find(unusedSoundAudioSourceList.begin(), unusedSoundAudioSourceList.end(), source) ==
        unusedSoundAudioSourceList.end())
        unusedSoundAudioSourceList.push_back(source);
}

void AudioManager::PlayMusic(int id, bool loop) {
    engine::AudioSource* music = musicAudioSource;
    if (!music) return;
    if (loop && id == m_musicId && music->loop() && music->isPlaying()) return;
    m_musicId = id;
    engine::Tweens::get().kill(music);
    engine::Tweens::Spec fadeOut{.from = music->volume(), .to = 0.0f, .seconds = kMusicFade, .target = music};
    engine::Tweens::get().start(
        this, fadeOut, [music](float v) { music->setVolume(v); },
        [this, music, id, loop] {
            music->setClip(GetAudioClip(id));
            music->setLoop(loop);
            music->setVolume(MusicLevel());
            music->play();
            engine::Tweens::Spec fadeIn{
                .from = music->volume(), .to = MusicLevel(), .seconds = kMusicFade, .target = music};
            engine::Tweens::get().start(this, fadeIn, [music](float v) { music->setVolume(v); });
        });
}

void AudioManager::StopMusic() {
    m_musicId = 0;
    if (!musicAudioSource) return;
    engine::Tweens::get().kill(musicAudioSource);
    musicAudioSource->stop();
}

void AudioManager::Play3dSound(int id, engine::Vec3 position) {
    auto& scenes = engine::SceneManager::get();
    engine::GameObject* o = scenes.createObject("3dSound");
    o->transform().setPosition(position);
    auto* source = o->addComponent<engine::AudioSource>();
    source->setVolume(soundVolume);
    source->setClip(GetAudioClip(id));
    source->play();
    m_temporary.emplace_back(o);
}

void AudioManager::ChangeSoundVolume(float volume) {
    soundVolume = std::clamp(volume, 0.0f, 1.0f);
    for (engine::AudioSource* s : unusedSoundAudioSourceList) s->setVolume(soundVolume);
    for (engine::AudioSource* s : usedSoundAudioSourceList) s->setVolume(soundVolume);
    // The switch silences the music too.
    if (musicAudioSource) musicAudioSource->setVolume(MusicLevel());
    engine::prefs().setFloat(soundVolumePrefs, soundVolume);
}

void AudioManager::ChangeMusicVolume(float volume) {
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (musicAudioSource) musicAudioSource->setVolume(MusicLevel());
    engine::prefs().setFloat(musicVolumePrefs, musicVolume);
}
