#pragma once
// The screen after a won match. It pays the level's coins (Next), or a multiple of them for a
// rewarded video (the multiplier set by a swinging needle), fills the skin-progress bar, and
// when a reward is due sends the player to the showroom scene for it. The panel lives for the
// whole run: after the showroom the reloaded level shows it again, decided, with the needle
// where it was. While it is shown the level behind it stands still (GameSpeed 0).
#include <string>

#include "engine/math/Vec.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/DelayedCalls.h"
#include "match/SceneType.h"
#include "ui/PanelComponent.h"

struct SkinInfo;

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class WinPanel final : public PanelComponent {
public:
    void OnEnter() override;
    void OnExit() override;

    /// Base coin reward of a won level.
    static constexpr int startMoney = 50;
    /// The needle's multiplier at `angle` degrees from upright: 5 below 23, 4 below 46, 3 below
    /// 69, 2 from there to 90.
    static int RewardRateAt(float angle);

    int rewardRate() const { return m_rewardRate; }
    /// What the needle offers now: rewardRate × startMoney; a video pays what it offered when
    /// the video was asked for.
    int rewardMoney() const { return m_rewardMoney; }
    /// The needle's distance from upright, degrees (0..90).
    float angle() const { return m_angle; }
    bool canRotate() const { return m_canRotate; }

    // --- template fields ---
    float rotateSp = 200.0f;  ///< needle speed, degrees per second [Limit: >= 0]
    /// How far the needle's foot slides sideways at 90 degrees, canvas units (0: it only turns,
    /// about its foot, on a round dial).
    float needleSlide = 0.0f;
    static void describeFields(engine::Fields<WinPanel>& f);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void UpdateSkin();
    /// The card's words: the progress towards the next skin, or the skin just taken.
    void SkinWords(const char* key);
    void PlaceNeedle();
    void OpenShowroom(SceneType kind);
    /// Drops a showroom visit the fill has not reached yet, keeping the reward due.
    void DropRewardVisit();
    /// The buttons' way out: hides the panel and drops what it had not done yet.
    void Leave();
    bool IsOpen() const;
    void ShowButtons(bool shown);
    /// The skin bar's card, behind the bar or the skin just won.
    void ShowCard(bool shown);
    void ShowMoney();
    void OnNext();
    void OnReplay();
    void OnVideo();
    void OnGetNewSkin(SkinInfo* skin);
    void OnLoseNewSkin();

    // The needle.
    engine::Vec3 m_curEluer{};
    float m_angle = 0.0f;
    bool m_canRotate = true;
    int m_rotateDir = 1;
    int m_rewardRate = 5;
    int m_rewardMoney = 5 * startMoney;
    int m_shownMoney = -1;  ///< what the text shows; rebuilt only when it changes

    // The skin-progress step of this win.
    float m_progressBefore = 0.0f;
    bool m_progressReset = false;  ///< the step filled the bar and saved 0
    bool m_open = false;
    bool m_listening = false;
    engine::DelayedCalls::Handle m_buttonsCall = 0;

    // Bound by position from the template's binding list, in this order.
    engine::Image* m_Img_youwin = nullptr;
    engine::Button* m_Btn_RePlay = nullptr;
    engine::Button* m_Btn_Next = nullptr;
    engine::Button* m_Btn_Ads = nullptr;
    engine::Text* m_Txt_Money = nullptr;
    engine::Image* m_Img_Black = nullptr;
    engine::Image* m_Img_Jianying = nullptr;
    engine::Text* m_Txt_SkinProgress = nullptr;
    engine::Image* m_Img_NewSkin = nullptr;
    engine::Image* m_Img_needle = nullptr;
};
