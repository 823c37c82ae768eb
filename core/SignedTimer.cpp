/*
 * Compares each input with the previous one, so lastSate must be stored last.
 */
#include "core/SignedTimer.h"

void SignedTimer::OnUpdate(bool state) {
    isPressDown = state && !lastSate;
    isPressUp = lastSate && !state;
    lastSate = state;
}
