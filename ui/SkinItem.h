#pragma once
// One tile of the skin shop, made from the template "UI/SkinItem": the skin's icon on a
// background that says whether it is locked, owned or chosen, a check mark on the chosen one,
// and on a locked one the price or the video badge. A tap buys, unlocks or chooses the skin.
// Tiles are made once, when the shop is first opened, and live for the rest of the run.
#include <string_view>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
struct SkinInfo;

class SkinItem final : public engine::Component {
public:
    enum class State { Lock = 0, Noraml = 1, Chose = 2 };

    /// The skin this tile shows; set by the shop before Init.
    SkinInfo* skinInfo = nullptr;

    // --- template fields ---
    engine::Ref<engine::Image> itemImg;
    engine::Ref<engine::Button> itemBtn;
    engine::Ref<engine::GameObject> choseIcon;
    engine::Ref<engine::GameObject> adIcon;
    engine::Ref<engine::GameObject> coinIcon;
    engine::Ref<engine::Text> coinText;
    static void describeFields(engine::Fields<SkinItem>& f);

    /// Takes the button's image as the background, shows the icon, wires the tap, and shows
    /// the state the saved progress gives.
    void Init();
    /// Lock when not owned; Chose when owned and chosen for its side; else Noraml.
    void UpdateState();
    /// The look of `s`. Chose also stores the skin as its side's choice and broadcasts
    /// "ChoseSkinItem" with this tile.
    void SetState(State s);
    /// The tap: nothing on the chosen tile, choose an owned one, buy or unlock a locked one.
    void OnGetBtn();

    State state() const { return m_state; }
    /// Rewarded videos watched towards this skin since the tile was made.
    int hasLookAd() const { return m_hasLookAd; }

    static constexpr std::string_view kChoseBg = "Texture/ChoseSkinBg";
    static constexpr std::string_view kNormalBg = "Texture/NormalSkinBg";
    static constexpr std::string_view kLockBg = "Texture/LockSkinBg";
    static constexpr std::string_view kUnlockPlacement = "Skin_Unlock_Skin";

private:
    void BuyWithCoins();
    void AskForVideo();
    void OnVideoReward();

    engine::Image* itemBgImg = nullptr;
    State m_state = State::Lock;
    int m_hasLookAd = 0;
    bool m_wired = false;
};

/// Tiles appear in the event log by their object's name ("Child2").
std::string_view LogName(const SkinItem* item);
