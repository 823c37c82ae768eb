/*
 * Opens a sound output, keeps one converted copy of each clip played, and starts sounds on a fixed
 * set of mixer channels. An open either leads to a running mixer or only marks the output open;
 * the mixer pointer tells the two apart, and playback does nothing while it is null. Each started
 * sound gets a serial that is also noted for its channel, and later calls compare the two before
 * touching the channel. Closing halts the channels before it frees the copies they read from.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace engine {
namespace {
// Volumes outside 0..1 are clamped, then scaled to the mixer's integer range: 0.5 becomes 64 of
// 128.
int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
// Quiets standard error while the platform's sound libraries probe for a device: without a sound
// card ALSA prints a screenful of its own errors, and our one warning says what matters.
class QuietStderr {
public:
    // Descriptor 2 belongs to the whole process, so other threads' error output is lost as well
    // while this object lives.
    QuietStderr() {
#if defined(__unix__)
        // Text already buffered goes out to the real stream before the switch.
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        // Without a saved copy there would be no way back, so nothing is redirected then.
        if (m_saved >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__)
        if (m_saved >= 0) {
            ::dup2(m_saved, 2);
            ::close(m_saved);
        }
#endif
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};
}  // namespace

Audio& Audio::get() {
    static Audio audio;
    return audio;
}

// Constructor and destructor are defined here because the header only declares MixerLibrary, and
// unique_ptr needs the full type to delete it.
Audio::Audio() = default;
Audio::~Audio() = default;

// Loading is tried once per process; after a failure, later calls return null with the stored
// reason.
const MixerLibrary* Audio::mixerLibrary(std::string& why) {
    if (!m_libraryTried) {
        m_libraryTried = true;
        // Filled as a local and adopted only on success, so a non-null m_library is a completely
        // loaded one.
        auto library = std::make_unique<MixerLibrary>();
        if (MixerLibrary::load(*library, m_libraryWhy)) m_library = std::move(library);
    }
    if (!m_library) why = m_libraryWhy;
    return m_library.get();
}

bool Audio::tryOpen(const char* driver, std::string& why) {
    const MixerLibrary* mix = mixerLibrary(why);
    if (!mix) return false;
    // SDL reads the driver when its audio starts: the hint at override strength wins over the
    // environment, which is how a headless run keeps to the dummy driver.
    if (driver)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    // Lives until the function returns, so it covers both the subsystem start and the device
    // opening. Errors stay visible for a driver asked for by name.
    std::optional<QuietStderr> quiet;
    if (!driver) quiet.emplace();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    m_subsystem = true;
    if (mix->openAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        // The reason is copied before the subsystem is shut down, since later SDL calls may
        // replace it. Shutting down lets the next driver in the list start afresh.
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_subsystem = false;
        return false;
    }
    return true;
}

bool Audio::open(bool headless) {
    const char* env = SDL_getenv("SDL_AUDIODRIVER");
    // Unset, empty and "dummy" all lead to the silent output. With "disk" the call goes on to the
    // null entry below, which leaves the choice to SDL and so to the environment.
    if (headless && (!env || !*env || std::string_view(env) == "dummy")) return openSilent();
    return openFirstOf({nullptr, "dummy"});
}

bool Audio::openSilent() {
    if (m_open) return true;
    if (m_deviceLeft) return false;
    // m_mixer stays null, which is what makes play() return an invalid voice on this output.
    m_open = true;
    m_driver = "dummy";
    auto& events = EventLog::get();
    if (events.enabled()) events.write("audio", Json{{"op", "open"}, {"driver", m_driver}});
    return true;
}

bool Audio::openFirstOf(std::initializer_list<const char*> drivers) {
    if (m_open) return true;
    if (m_deviceLeft) return false;
    std::string why;
    bool ok = false;
    for (const char* d : drivers) {
        std::string tried;
        // The assignment inside the condition is intended: ok keeps the last result for the checks
        // after the loop, and why gathers a reason for each driver that failed before.
        if ((ok = tryOpen(d, tried))) break;
        why += (why.empty() ? "" : "; ") + std::string(d ? d : "default") + ": " + tried;
    }
    // A window that found no device plays on the dummy driver: heard by no one, said once.
    if (ok && !why.empty()) log::warning("audio: no sound device (" + why + "); the game plays silently");
    if (!ok) {
        log::warning("audio: no sound output (" + why + "); the game plays silently");
        // The last driver tried may have left its override in place.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        return false;
    }
    m_open = true;
    m_mixer = m_library.get();
    const char* name = SDL_GetCurrentAudioDriver();
    m_driver = name ? name : "";
    m_mixer->allocateChannels(kChannels);
    // No live voice carries serial 0, and m_nextSerial is not restarted, so voices from before a
    // close() stay stale after reopening.
    std::fill(m_serials.begin(), m_serials.end(), 0u);
    m_mixed.store(0, std::memory_order_relaxed);
    // Hooked up after the counter is cleared, because from here on the mixer's thread may advance
    // it.
    m_mixer->setPostMix(&Audio::onMixed, this);
    auto& events = EventLog::get();
    if (events.enabled()) events.write("audio", Json{{"op", "open"}, {"driver", m_driver}});
    return true;
}

void Audio::onMixed(void* self, unsigned char*, int) {
    // Relaxed order is enough: the count stands alone and announces no other data.
    static_cast<Audio*>(self)->m_mixed.fetch_add(1, std::memory_order_relaxed);
}

void Audio::close() {
    if (m_mixer) {
        // Halting takes the mixer's lock: no channel holds a chunk after it.
        m_mixer->haltChannel(-1);
        m_mixer->setPostMix(nullptr, nullptr);
        for (auto& [clip, chunk] : m_chunks) m_mixer->freeChunk(static_cast<Mix_Chunk*>(chunk));
        if (m_leaveDevice)
            m_deviceLeft = true;
        else
            m_mixer->closeAudio();
    } else if (m_open && m_leaveDevice) {
        // The silent output has no device to leave, but the mark is set all the same, so later
        // opens are refused.
        m_deviceLeft = true;
    }
    m_mixer = nullptr;
    m_chunks.clear();
    // Skipped when the device was left, since ending the subsystem would close it after all.
    if (m_subsystem && !m_deviceLeft) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    m_subsystem = false;
    m_open = false;
    m_driver.clear();
}

// Entries are keyed by the clip's address, so a clip has to be forgotten before it goes; a new
// clip at the same address would otherwise get the old sound.
void* Audio::chunkFor(const AudioClip& clip) {
    if (auto it = m_chunks.find(&clip); it != m_chunks.end()) return it->second;
    const std::string& bytes = clip.bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes the mixer close the reader itself, also when loading fails.
    Mix_Chunk* chunk = rw ? m_mixer->loadWavRw(rw, 1) : nullptr;
    // The header was checked when the clip was read; a file the mixer still refuses plays
    // silently, reported once.
    if (!chunk) log::error("audio: " + clip.path() + ": " + SDL_GetError());
    // A null result is stored too, which keeps a refused clip from being loaded and reported again
    // at the next play.
    m_chunks.emplace(&clip, chunk);
    return chunk;
}

Audio::Voice Audio::play(const AudioClip& clip, float volume, bool loop) {
    if (!m_mixer) return {};
    auto* chunk = static_cast<Mix_Chunk*>(chunkFor(clip));
    if (!chunk) return {};
    // The first -1 asks for any free channel and the last sets no time limit; the loop count is -1
    // for endless and 0 for a single pass.
    const int channel = m_mixer->playChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0 || channel >= kChannels) return {};
    // A channel keeps the volume of its previous sound, so it is set for each new one.
    m_mixer->volume(channel, mixVolume(volume));
    Voice v{channel, ++m_nextSerial};
    m_serials[static_cast<size_t>(channel)] = v.serial;
    return v;
}

void Audio::setVolume(Voice v, float volume) {
    // If a voice holds channel 3 with serial 7 and a later sound took that channel with serial 8,
    // the call is ignored rather than changing the newer sound.
    if (m_mixer && v.valid() && m_serials[static_cast<size_t>(v.channel)] == v.serial)
        m_mixer->volume(v.channel, mixVolume(volume));
}

void Audio::stop(Voice v) {
    if (m_mixer && v.valid() && m_serials[static_cast<size_t>(v.channel)] == v.serial) m_mixer->haltChannel(v.channel);
}

bool Audio::isMixing(Voice v) const {
    return m_mixer && v.valid() && m_serials[static_cast<size_t>(v.channel)] == v.serial && m_mixer->playing(v.channel);
}

void Audio::forget(const AudioClip* clip) {
    auto it = m_chunks.find(clip);
    if (it == m_chunks.end()) return;
    if (m_mixer && it->second) {
        // A chunk still playing must not be freed under the mixer.
        Mix_Chunk* chunk = static_cast<Mix_Chunk*>(it->second);
        // All plays of a clip share one chunk, so it can be on several channels at once and each
        // has to be checked.
        for (int c = 0; c < kChannels; ++c)
            if (m_mixer->getChunk(c) == chunk) m_mixer->haltChannel(c);
        m_mixer->freeChunk(chunk);
    }
    m_chunks.erase(it);
}

}  // namespace engine
