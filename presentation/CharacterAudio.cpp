/*
 * Forwards character sounds to the shared audio manager's pooled playback.
 */
#include "presentation/CharacterAudio.h"

#include "presentation/AudioManager.h"

void CharacterAudio::PlaySound(int id) { AudioManager::Instance()->PlaySound(id); }
