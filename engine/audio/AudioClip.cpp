/*
 * Turns WAV bytes into clips and keeps them by resource path. A load checks the path, reads the
 * file and hands the bytes to fromBytes, where the header must parse before a clip exists. The
 * registry owns the clips and lends out raw pointers, which last until add replaces the path's
 * clip or clear empties the registry.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/Audio.h"
#include "engine/audio/WavFile.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

std::unique_ptr<AudioClip> AudioClip::fromBytes(std::string path, std::string bytes, std::string& why) {
    auto info = parseWav(bytes, why);
    if (!info) return nullptr;
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->m_path = std::move(path);
    clip->m_bytes = std::move(bytes);
    clip->m_length = info->seconds();
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::load(std::string_view path, std::string& why) {
    if (!Resources::isSafePath(path)) {
        why = "unsafe resource path '" + std::string(path) + "'";
        return nullptr;
    }
    const std::string file = Resources::root() + "/" + std::string(path) + ".wav";
    auto bytes = readFileText(file);
    if (!bytes) {
        why = "sound " + file + " not found";
        return nullptr;
    }
    auto clip = fromBytes(std::string(path), std::move(*bytes), why);
    if (!clip) why = "sound " + file + ": " + why;
    return clip;
}

// Audio keys its mixer copies by the clip's address, so the entry has to go before a later clip
// can be given the same address.
AudioClip::~AudioClip() { Audio::get().forget(this); }

AudioClips& AudioClips::get() {
    static AudioClips clips;
    return clips;
}

const AudioClip* AudioClips::load(std::string_view path) {
    std::string key(path);
    if (auto it = m_clips.find(key); it != m_clips.end()) return it->second.get();
    std::string why;
    auto clip = AudioClip::load(path, why);
    if (!clip) log::error(why);
    // A clip that cannot be read is remembered as absent: one error, not one a play.
    return m_clips.emplace(std::move(key), std::move(clip)).first->second.get();
}

const AudioClip* AudioClips::add(std::unique_ptr<AudioClip> clip) {
    if (!clip) return nullptr;
    std::string key = clip->path();
    // This also finds the slot of a path whose load failed, so a generated clip can fill it. A
    // clip already there is destroyed by the assignment, and pointers to it dangle.
    auto& slot = m_clips[key];
    slot = std::move(clip);
    return slot.get();
}

void AudioClips::clear() { m_clips.clear(); }

}  // namespace engine
