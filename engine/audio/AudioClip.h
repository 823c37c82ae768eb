#pragma once
// A sound clip: a WAV file of the built-in resources, read once and cached by its path for the
// run (AudioClips). The clip knows its length from its header, so that when a sound ends does
// not depend on the mixer's thread; the mixer's copy is made when the clip first plays.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class AudioClip {
public:
    /// Reads "<resources>/<path>.wav"; nothing, with the reason in `why`, when the file is
    /// missing, the path unsafe or the file not a WAV file the game can play.
    static std::unique_ptr<AudioClip> load(std::string_view path, std::string& why);
    /// A clip from the bytes of a WAV file (tests, generated sounds).
    static std::unique_ptr<AudioClip> fromBytes(std::string path, std::string bytes, std::string& why);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& path() const { return m_path; }
    /// Seconds of sound, from the file's header.
    double length() const { return m_length; }
    const std::string& bytes() const { return m_bytes; }

private:
    AudioClip() = default;
    std::string m_path;
    std::string m_bytes;
    double m_length = 0;
};

/// The clips of this run by resource path (an engine registry). A clip that cannot be read is
/// reported once (an error naming the file) and stays absent.
class AudioClips {
public:
    static AudioClips& get();
    /// The clip, read on first use; null when it cannot be read.
    const AudioClip* load(std::string_view path);
    /// Puts a clip under its path, replacing what was there (tests, generated sounds).
    const AudioClip* add(std::unique_ptr<AudioClip> clip);
    /// Every clip goes (a new run).
    void clear();
    size_t size() const { return m_clips.size(); }

private:
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> m_clips;
};

}  // namespace engine
