#pragma once
// SDL2_mixer's calls that Audio makes, reached through a table: the library (and the codec
// libraries it pulls in, a quarter of a launch's loading) is mapped only when a run opens a real
// sound output, not by every process that starts. The browser build links the mixer into its
// one binary and fills the table from it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_SetPostMix) setPostMix = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_GetChunk) getChunk = nullptr;

    /// Fills `out` from the library, which stays loaded until the process ends; false, with the
    /// reason in `why`, when it cannot be loaded or lacks a call.
    static bool load(MixerLibrary& out, std::string& why);
};

}  // namespace engine
