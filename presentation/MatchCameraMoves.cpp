/*
 * Passes the match's camera requests to the follow camera registered under index 0, looked up
 * afresh on each call. While none is registered, requests do nothing and Target gives null.
 */
#include "presentation/MatchCameraMoves.h"

#include "presentation/FllowObject.h"

#include "engine/scene/GameObject.h"

void MatchCameraMoves::FollowPlayer() { FllowObject::MoveToTarget(); }

void MatchCameraMoves::EndOfMatchShot(bool won) {
    if (FllowObject* cam = FllowObject::Get(0)) {
        if (won)
            cam->WinCloseUp();
        else
            cam->FailEndCamPoint();
    }
}

bool MatchCameraMoves::Exists() { return FllowObject::Get(0) != nullptr; }

engine::GameObject* MatchCameraMoves::Target() {
    FllowObject* cam = FllowObject::Get(0);
    return cam ? cam->target.get() : nullptr;
}

void MatchCameraMoves::SetTarget(engine::GameObject* target) {
    if (FllowObject* cam = FllowObject::Get(0)) cam->target = target;
}

// Disabling does not take the camera out of the index, so Exists still answers true afterwards.
void MatchCameraMoves::Disable() {
    if (FllowObject* cam = FllowObject::Get(0)) cam->setEnabled(false);
}

void MatchCameraMoves::Shake(float amplitude, float seconds) {
    if (FllowObject* cam = FllowObject::Get(0)) cam->Shake(amplitude, seconds);
}
