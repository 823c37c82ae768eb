#pragma once
// The skin reward in the showroom scene: one skin the player does not own yet, drawn from the
// side the catalogue names next, shown as its model in front of the camera. Claimed for a
// rewarded video or declined; either way the level just won is reloaded and opens on its win
// panel. The match is held (canRunGame false) while the offer is open. Lives for the whole run.
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/time/DelayedCalls.h"
#include "ui/PanelComponent.h"
#include "ui/ShowroomCanvas.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class GetNewSkinPanel final : public PanelComponent {
public:
    void OnEnter() override;
    void OnExit() override;

    /// The offered skin's ID from `curHasNoSkinList`, or -1 when no side is named or the side
    /// has nothing missing (logged as a warning).
    int GetNewSkinId();
    /// Instantiates the offered skin's model in the scene and places it.
    void NewModel();
    void ShowNewModel() { NewModel(); }

    /// ID of the offered skin, -1 when none could be drawn.
    int luckySkin() const { return m_luckySkin; }
    /// The side of the offer: 0 child, 1 snake, -1 none.
    int curSkinType() const { return m_curSkinType; }
    /// The offered model while it exists.
    engine::GameObject* model() const { return m_model.get(); }

    // --- template fields ---
    engine::TemplateRef lightPrefab;  ///< lighting rig instantiated for each offer (may be empty)
    static void describeFields(engine::Fields<GetNewSkinPanel>& f);

protected:
    void awake() override;

private:
    void Claim();
    void Grant();
    void Decline();
    bool IsOpen() const;

    int m_luckySkin = -1;
    int m_curSkinType = -1;
    std::vector<int> curHasNoSkinList;
    ShowroomCanvas canvas;
    bool m_open = false;
    engine::Ref<engine::GameObject> m_model;
    engine::DelayedCalls::Handle m_declineCall = 0;

    // Bound by position from the template's binding list, in this order.
    engine::Button* m_Btn_get = nullptr;
    engine::Button* m_Btn_lose = nullptr;
};
