#pragma once
// The screen after a lost match: a retry of the level, and for a snake player, once per level,
// a revive for a rewarded video within a five-second countdown. Lives for the whole run.
#include <optional>

#include "core/MyTimer.h"
#include "engine/time/DelayedCalls.h"
#include "ui/PanelComponent.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class LosePanel final : public PanelComponent {
public:
    void OnEnter() override;
    void OnExit() override;

    /// Length of the revive offer, seconds of unscaled time × GameSpeed.
    static constexpr float kReviveSeconds = 5.0f;
    /// The revive offer is running.
    bool IsReviveOffered() const { return countDownTime.has_value(); }
    /// Seconds left of the offer.
    float NowTime() const { return nowTime; }

protected:
    void awake() override;
    void update() override;

private:
    void EndOffer();
    void Retry();
    void OnRevive();
    bool IsOpen() const;

    std::optional<MyTimer> countDownTime;  ///< exists only while the offer runs
    float nowTime = 0.0f;
    int m_shownSeconds = -1;  ///< what the text shows; rebuilt only when it changes
    bool m_open = false;
    engine::DelayedCalls::Handle m_declineCall = 0;

    // Bound by position from the template's binding list, in this order.
    engine::Image* m_Img_lose = nullptr;
    engine::Button* m_Btn_RePlay = nullptr;
    engine::Image* m_Img_Countdown = nullptr;
    engine::Image* m_Img_white = nullptr;
    engine::Text* m_Txt_Countdown = nullptr;
    engine::Button* m_Btn_Revive = nullptr;
    engine::Button* m_Btn_no = nullptr;
};
