#pragma once
// The end of a podium duel. A level is a podium level exactly when its scene holds one of these.
// When the duel is decided the screen blinks, and at its darkest the camera cuts to the podium
// set: the player's figure in the chosen child skin and the rival's, each as fat as its child
// got, the winner on the first place, both kill counts over them; three seconds later the win
// or the lose panel follows. The set stays hidden until then.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

namespace engine {
class Text;
}

class GameEndPodium final : public engine::Component {
public:
    /// Made with the level: from then on the level is a podium level.
    GameEndPodium();

    /// The podium of the scene now loaded, or null (none there, or its level is gone).
    static GameEndPodium* Instance();

    // --- set in the level ---
    engine::Ref<engine::GameObject> player;  ///< the player's figure
    engine::Ref<engine::GameObject> ai;      ///< the rival's figure
    engine::Ref<engine::Text> PlayerText;
    engine::Ref<engine::Text> AIText;
    engine::Ref<engine::GameObject> one;  ///< first place
    engine::Ref<engine::GameObject> two;  ///< second place
    engine::Ref<engine::GameObject> cameraRoot;
    /// What is shown only at the end (the set around the figures); may be unset.
    engine::Ref<engine::GameObject> stage;
    static void describeFields(engine::Fields<GameEndPodium>& f);

    /// Called 1.5 s after the duel is decided: runs the end once.
    void DelaySetGameEnd(bool isWin);
    /// The podium shot (0.99 s into the blink).
    void SetGameEnd(bool isWin);
    /// The player's figure becomes a fresh instance of the chosen child skin.
    void ReplaceModel();

    bool IsGameOver() const { return m_isGameOver; }

    static constexpr float kBlinkSeconds = 2.0f;
    static constexpr float kCutAfter = 0.99f;
    static constexpr float kPanelAfter = 3.0f;

private:
    bool m_isGameOver = false;
};
