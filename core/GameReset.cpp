#include "core/GameReset.h"

#include "core/RunState.h"
#include "engine/app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/kits/Kits.h"
#include "engine/log/EventLog.h"
#include "engine/prefs/Prefs.h"

void ResetGameState() {
    // The scenes go first, while every piece of run state their objects leave is still there.
    engine::Application::resetEngineState();
    RunState::NewRun();
    engine::Kits::get().clearRemoteVariables();
    engine::Kits::get().setConsentRulesApply(false);
    engine::Kits::get().reset();
    engine::AudioClips::get().clear();
    engine::Audio::get().close();
    engine::installPrefs(nullptr);
    engine::EventLog::get().close();
    engine::EventLog::get().clearRecords();
}
