#pragma once
// The screen of an ordinary level: the start screen with its Play button until the match
// starts, then the heads-up display with the countdown.
#include "engine/scene/Object.h"
#include "ui/PanelComponent.h"

namespace engine {
class Button;
class Image;
class Text;
class GameObject;
class Component;
}  // namespace engine

class GamePanel final : public PanelComponent {
public:
    void OnEnter() override;
    void OnExit() override;

    /// The Play button: starts the match while the game may run.
    void StartGame();

    /// "mm:ss" of the remaining seconds, rounded up to a whole second (75.2 s gives 01:16).
    static std::string FormatCountdown(float seconds);

protected:
    void awake() override;

private:
    void ShowCountdown();
    int m_shownSeconds = -1;  ///< the whole seconds the text shows; redrawn only when they change
    static void SetShown(engine::Component* widget, bool shown);

    // Bound by position from the template's binding list, in this order.
    engine::Image* m_Img_image = nullptr;
    engine::Image* m_Img_timeView = nullptr;
    engine::Text* m_Txt_timeValue = nullptr;
    engine::Component* m_HGroup_PlayerGroup = nullptr;
    engine::Text* m_Txt_TimeRunOut = nullptr;
    engine::Button* m_Btn_AddTime = nullptr;
    engine::Component* m_Rect_DownGroup = nullptr;
    engine::Image* m_Img_RunAway = nullptr;
    engine::Image* m_Img_EatThem = nullptr;
    engine::Image* m_Img_EatMoreSnacks = nullptr;
    engine::Button* m_Btn_Play = nullptr;
    engine::Component* m_Rect_Test = nullptr;
    engine::Text* m_Txt_TestValue = nullptr;
    engine::Component* m_Group_ChoseBg = nullptr;
    engine::Image* m_Img_child = nullptr;
    engine::Button* m_Btn_child = nullptr;
    engine::Image* m_Img_snack = nullptr;
    engine::Button* m_Btn_snack = nullptr;
    engine::Image* m_Img_ChoseSide = nullptr;
    engine::Button* m_Btn_CoinImage = nullptr;
    engine::Text* m_Txt_CoinValue = nullptr;
    engine::Button* m_Btn_Skin = nullptr;
    engine::Button* m_Btn_Setting = nullptr;
};
