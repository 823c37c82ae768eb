/*
 * Forwards the characters' sound requests to the shared AudioManager; music started through here
 * always loops.
 */
#include "presentation/CharacterAudio.h"

#include "presentation/AudioManager.h"

void CharacterAudio::PlaySound(int id) { AudioManager::Instance()->PlaySound(id); }
void CharacterAudio::PlayMusic(int id) { AudioManager::Instance()->PlayMusic(id, true); }
void CharacterAudio::StopMusic() { AudioManager::Instance()->StopMusic(); }
