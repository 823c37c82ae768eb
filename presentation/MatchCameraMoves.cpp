#include "presentation/MatchCameraMoves.h"

#include "presentation/FllowObject.h"

void MatchCameraMoves::FollowPlayer() { FllowObject::MoveToTarget(); }

void MatchCameraMoves::EndOfMatchShot() {
    if (FllowObject* cam = FllowObject::Get(0)) cam->FailEndCamPoint();
}
