#pragma once
// The screen of an ordinary level: the start screen with its Play button until the match
// starts, then the heads-up display with the countdown.
#include <memory>
#include <string>
#include <vector>

#include "core/BindableProperty.h"
#include "core/ChildOrSnack.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "ui/MatchHints.h"
#include "ui/PanelComponent.h"

class BaseControl;

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
class GameObject;
class Component;
}  // namespace engine

class GamePanel final : public PanelComponent {
public:
    void OnEnter() override;
    void OnExit() override;

    /// The Play button: starts the match while the game may run, once the start screen is ready.
    void StartGame();
    /// The start screen has its player bound, and a side choice on offer has been up
    /// kPlayAfter seconds (unscaled): Play is taken.
    bool ReadyToPlay() const;
    static constexpr float kPlayAfter = 0.3f;

    // The side choice of the start screen (from level 3 on, not on podium levels).
    /// The two side images show the icons of the skins chosen for each side.
    void UpdateChoseImg();
    /// The overlay shows and takes touches; the bottom group hides.
    void ShowChosePanel();
    /// Binds the player to a character of that side and sizes the countdown for it; nothing
    /// while the game may not run.
    void ChosePlayer(ChildOrSnack type);
    /// The overlay is shown and takes touches.
    bool IsChoseShown() const;
    /// The start screen is up: Play waits to be pressed.
    bool IsStartScreen() const;

    /// "mm:ss" of the remaining seconds, rounded up to a whole second (75.2 s gives 01:16).
    static std::string FormatCountdown(float seconds);

    // --- template fields ---
    std::string snake_Show = "Sprites/SnakeShow";
    std::string snake_Dead = "Sprites/SnakeDead";
    static void describeFields(engine::Fields<GamePanel>& f);

    /// The player's coins; every change is saved at once.
    BindableProperty<int>& CoinValue();
    void SetInfiniteTime();
    void HidePlayerGroup();
    void OnEatSnake(BaseControl* eater, BaseControl* eaten);
    void AddGameTime();
    void ResetState();
    void SetSnakeState(int index, bool isShow);
    /// Shows one icon a snake of the level and hides the rest (levels of at most 6 characters).
    void SetSnakeCount();
    /// The icons the HUD has, and the index past the last green one.
    int MaxSnackCount() const { return static_cast<int>(m_HGroup_Childs.size()); }
    int SnakeCount() const { return m_snakeCount; }

protected:
    void awake() override;
    void update() override;

private:
    void ShowCountdown();
    void OnChargeObject(engine::GameObject* piece);
    /// The tutorial has a bubble up now: the HUD's own wait (one bubble at a time).
    static bool GuideShown();
    void OnAddCoin(int amount);
    void Pulse(engine::Component* widget, float to, float seconds, engine::Ease ease = engine::Ease::InOutQuad,
               bool allAxes = false);
    void HideChosePanel();
    /// Shows or hides a widget, touching it only when that changes.
    static void ShowIfChanged(engine::Component* widget, bool shown);
    /// The snake icons of the HUD, bound once (the panel lives for the whole run).
    std::vector<engine::Ref<engine::GameObject>> m_HGroup_Childs;
    int m_snakeCount = 4;
    std::unique_ptr<BindableProperty<int>> m_CoinValue;
    int m_shownSeconds = -1;  ///< the whole seconds the text shows; redrawn only when they change
    MatchHints m_hints;
    int m_shownLive = -1;         ///< the live snakes the duel's counter shows
    double m_choseShownAt = -1;   ///< unscaled time the side choice came up
    bool m_infiniteTime = false;  ///< the countdown is frozen and hidden (the escape level)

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
    engine::CanvasGroup* m_Group_ChoseBg = nullptr;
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
