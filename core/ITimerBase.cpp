/*
 * Holds the shared timer defaults; a restart leaves signedTimer alone, so the next fed update
 * still sees the release.
 */
#include "core/ITimerBase.h"

ITimerBase::ITimerBase(float durationTime) : mytimer(durationTime) {}

void ITimerBase::OnUpdate(float /*deltaTime*/, bool /*state*/) {}

void ITimerBase::ReStart() {
    isFinish = false;
    mytimer.ReStart();
}

void ITimerBase::SetFinish() {}
