#pragma once
// The sound output: SDL2_mixer, opened once for a run and closed at its end. Headless runs (and
// CI) use SDL's dummy driver, which mixes in real time with no device; a window asks for the
// platform's device and falls back to the dummy driver. A machine where neither opens plays
// silently: one warning, and every call below does nothing.
//
// Sounds are fire and forget: the mixer's thread plays them, and nothing in the game reads its
// state back (AudioSource keeps time by the frame clock, so runs repeat). Main thread only, but
// for the mix counter, which the mixer's thread advances.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;

class Audio {
public:
    /// The process's output (an engine registry).
    static Audio& get();

    static constexpr int kSampleRate = 44100;
    /// Sample frames mixed at a time: the most a sound waits in the mixer before it sounds
    /// (about 12 ms, under one frame at 60 a second).
    static constexpr int kBufferFrames = 512;
    static constexpr int kChannels = 16;

    /// Opens the mixer unless it is open. `headless` asks for the dummy driver, unless
    /// SDL_AUDIODRIVER names one (a tester recording with "disk"). Writes an "audio" record
    /// ("op": "open", "driver"); false, with one warning, when nothing opens.
    bool open(bool headless);
    /// Opens the mixer on the first of `drivers` that opens (null: SDL's own choice, which
    /// follows SDL_AUDIODRIVER); the same record, or the same warning when none opens.
    bool openFirstOf(std::initializer_list<const char*> drivers);
    /// Stops every sound and closes the mixer; the clips' mixer copies go with it.
    void close();
    /// The process is about to end: from now on close() stops every sound and frees the clips'
    /// mixer copies but leaves the device to the process's exit, mixing silence. Closing it would
    /// wait for the mixer's thread to wake from its last sleep (tens of milliseconds at the end of
    /// every run). Once the mixer has been left so, this process opens no mixer again.
    void leaveDeviceToExit() { m_leaveDevice = true; }
    bool isOpen() const { return m_open; }
    /// The SDL driver in use ("dummy", "pulseaudio", ...); empty while closed.
    const std::string& driver() const { return m_driver; }

    /// A sound the mixer is playing; a later sound on the same channel makes it stale, and calls
    /// on a stale voice do nothing.
    struct Voice {
        int channel = -1;
        uint32_t serial = 0;
        bool valid() const { return channel >= 0; }
    };
    /// Starts the clip at `volume` (0..1), looping when asked. An invalid voice when the mixer
    /// is closed or every channel is busy (the sound is then not heard).
    Voice play(const AudioClip& clip, float volume, bool loop);
    void setVolume(Voice voice, float volume);
    void stop(Voice voice);
    /// Whether the mixer still plays the voice (tests and benchmarks only: it is the mixer
    /// thread's view).
    bool isMixing(Voice voice) const;
    /// How many buffers the mixer has mixed since it opened (tests and benchmarks).
    uint64_t mixedBuffers() const { return m_mixed.load(std::memory_order_relaxed); }

    /// The clip is going: its mixer copy goes too (AudioClip's destructor).
    void forget(const AudioClip* clip);

private:
    Audio() = default;
    bool tryOpen(const char* driver, std::string& why);
    void* chunkFor(const AudioClip& clip);
    static void onMixed(void* self, unsigned char* stream, int len);

    bool m_open = false;
    bool m_subsystem = false;
    bool m_leaveDevice = false;  ///< close() leaves the device open (leaveDeviceToExit)
    bool m_deviceLeft = false;   ///< it has: open() refuses
    std::string m_driver;
    std::unordered_map<const AudioClip*, void*> m_chunks;  ///< Mix_Chunk*, freed by close/forget
    std::vector<uint32_t> m_serials = std::vector<uint32_t>(kChannels, 0);
    uint32_t m_nextSerial = 0;
    std::atomic<uint64_t> m_mixed{0};
};

}  // namespace engine
