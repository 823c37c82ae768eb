/*
 * Fills the table of mixer calls in one of two ways, chosen at compile time. With SH_MIXER_LINKED
 * it takes the addresses of the linked functions; otherwise it opens the platform's shared library
 * through SDL and looks each call up by name. Either way the caller gets a complete table or an
 * unchanged one.
 */
#include "engine/audio/MixerLibrary.h"

#include <SDL_loadso.h>

namespace engine {

#if defined(SH_MIXER_LINKED)

bool MixerLibrary::load(MixerLibrary& out, std::string&) {
    // The order must match the fields of MixerLibrary. A swap can compile unnoticed:
    // Mix_AllocateChannels, Mix_HaltChannel and Mix_Playing share one signature.
    out = {&Mix_OpenAudio,  &Mix_CloseAudio, &Mix_AllocateChannels, &Mix_SetPostMix,
           &Mix_LoadWAV_RW, &Mix_FreeChunk,  &Mix_PlayChannelTimed, &Mix_HaltChannel,
           &Mix_Volume,     &Mix_Playing,    &Mix_GetChunk};
    return true;
}

#else

namespace {
// The file name the platform's package gives the library (its ABI version included).
#if defined(_WIN32)
constexpr const char* kLibraryName = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.0.dylib";
#elif defined(__ANDROID__)
constexpr const char* kLibraryName = "libSDL2_mixer.so";
#else
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";
#endif

template <typename F>
bool resolve(void* library, const char* name, F& out, std::string& why) {
    // F comes from the table's field, so the symbol takes that field's signature. Nothing checks
    // that the name belongs to the field.
    out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    if (!out) why = std::string(kLibraryName) + " has no " + name;
    return out != nullptr;
}
}  // namespace

bool MixerLibrary::load(MixerLibrary& out, std::string& why) {
    // Never unloaded: the mixer's thread and its codecs' state live as long as the process.
    void* library = SDL_LoadObject(kLibraryName);
    if (!library) {
        why = SDL_GetError();
        return false;
    }
    MixerLibrary t;
    // The chain stops at the first call not found, so why names that one; t keeps a half-filled
    // table away from out.
    const bool ok =
        resolve(library, "Mix_OpenAudio", t.openAudio, why) && resolve(library, "Mix_CloseAudio", t.closeAudio, why) &&
        resolve(library, "Mix_AllocateChannels", t.allocateChannels, why) &&
        resolve(library, "Mix_SetPostMix", t.setPostMix, why) && resolve(library, "Mix_LoadWAV_RW", t.loadWavRw, why) &&
        resolve(library, "Mix_FreeChunk", t.freeChunk, why) &&
        resolve(library, "Mix_PlayChannelTimed", t.playChannelTimed, why) &&
        resolve(library, "Mix_HaltChannel", t.haltChannel, why) && resolve(library, "Mix_Volume", t.volume, why) &&
        resolve(library, "Mix_Playing", t.playing, why) && resolve(library, "Mix_GetChunk", t.getChunk, why);
    if (ok) out = t;
    return ok;
}

#endif

}  // namespace engine
