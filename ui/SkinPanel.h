#pragma once
// The skin shop of the showroom scene, opened by the start screen's Skin button. For now it
// shows the coins and leads back to the level; the tiles of the two sides come later.
#include "ui/PanelComponent.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class SkinPanel final : public PanelComponent {
public:
    void OnEnter() override;
    void OnExit() override;
    /// Back to the current level's scene.
    void OnReturnBtnClick();

protected:
    void awake() override;

private:
    // Bound by position from the template's binding list, in this order.
    engine::Text* m_Txt_coin = nullptr;
    engine::Button* m_Btn_Return = nullptr;
};
