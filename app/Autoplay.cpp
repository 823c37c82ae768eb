#include "app/Autoplay.h"

#include "app/Taps.h"
#include "ui/UIPanelManager.h"
#include "ui/UIPanelType.h"

namespace {
// Half a second on the start screen, as a player would take.
constexpr int kLookFrames = 30;
constexpr const char* kPlay = "GamePanel/m_Btn_Play";
}  // namespace

void Autoplay::step() {
    if (UIPanelManager::Instance().TopPanelType() == UIPanelType::GamePanel && CanTap(kPlay)) {
        if (++m_playSeenFrames >= kLookFrames) {
            TapControl(kPlay);
            m_playSeenFrames = 0;
        }
    } else {
        m_playSeenFrames = 0;
    }
}
