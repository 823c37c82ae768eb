#pragma once
// The sound output: SDL2_mixer, opened once for a run and closed at its end. A window asks for
// the platform's device and falls back to SDL's dummy driver, which mixes in real time with no
// device. A headless run that names no other driver opens a silent output in the dummy driver's
// name: no one could hear it, so the mixer is neither loaded nor run. A machine where nothing
// opens plays silently: one warning, and every call below does nothing.
//
// Sounds are fire and forget: the mixer's thread plays them, and nothing in the game reads its
// state back (AudioSource keeps time by the frame clock, so runs repeat). Main thread only, but
// for the mix counter, which the mixer's thread advances.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;
struct MixerLibrary;

class Audio {
public:
    /// The process's output (an engine registry).
    static Audio& get();

    /// The clips' own rate (the build makes them at 22,050 Hz): the mixer keeps each clip it
    /// plays converted to the output's format, so a higher rate here would double every
    /// clip's memory for no sound the clips hold; SDL resamples to the device on the way out.
    static constexpr int kSampleRate = 22050;
    /// Sample frames mixed at a time: the most a sound waits in the mixer before it sounds
    /// (about 12 ms, under one frame at 60 a second).
    static constexpr int kBufferFrames = 256;
    static constexpr int kChannels = 16;

    /// Opens the output unless it is open, and writes an "audio" record ("op": "open",
    /// "driver"). `headless` opens the silent output (driver "dummy"), unless SDL_AUDIODRIVER
    /// names a driver other than "dummy" (a tester recording with "disk"), which the mixer then
    /// opens; a window opens the mixer on SDL's choice, else the dummy driver. False, with one
    /// warning, when nothing opens.
    bool open(bool headless);
    /// Opens the mixer on the first of `drivers` that opens (null: SDL's own choice, which
    /// follows SDL_AUDIODRIVER); the same record, or the same warning when none opens (or the
    /// mixer's library cannot be loaded).
    bool openFirstOf(std::initializer_list<const char*> drivers);
    /// Stops every sound and closes the output; the clips' mixer copies go with it.
    void close();
    /// The process is about to end: from now on close() stops every sound and frees the clips'
    /// mixer copies but leaves the device to the process's exit, mixing silence. Closing it would
    /// wait for the mixer's thread to wake from its last sleep (tens of milliseconds at the end of
    /// every run). Once the mixer has been left so, this process opens no mixer again.
    void leaveDeviceToExit() { m_leaveDevice = true; }
    bool isOpen() const { return m_open; }
    /// Whether the mixer plays what is started (false while closed and on the silent output).
    bool isMixingOutput() const { return m_mixer != nullptr; }
    /// The SDL driver in use ("dummy", "pulseaudio", ...); empty while closed.
    const std::string& driver() const { return m_driver; }

    /// A sound the mixer is playing; a later sound on the same channel makes it stale, and calls
    /// on a stale voice do nothing.
    struct Voice {
        int channel = -1;
        uint32_t serial = 0;
        bool valid() const { return channel >= 0; }
    };
    /// Starts the clip at `volume` (0..1), looping when asked. An invalid voice when no mixer
    /// plays (closed, or the silent output) or every channel is busy (the sound is then not
    /// heard).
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

    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

private:
    Audio();
    bool tryOpen(const char* driver, std::string& why);
    void* chunkFor(const AudioClip& clip);
    static void onMixed(void* self, unsigned char* stream, int len);

    bool openSilent();
    /// The mixer's calls, the library loaded on the first open that needs it; null when it
    /// cannot be (`why` says why).
    const MixerLibrary* mixerLibrary(std::string& why);

    std::unique_ptr<MixerLibrary> m_library;  ///< loaded once a run needs it; null until then, or if it failed
    bool m_libraryTried = false;
    std::string m_libraryWhy;
    const MixerLibrary* m_mixer = nullptr;  ///< the open mixer's calls; null while none plays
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
