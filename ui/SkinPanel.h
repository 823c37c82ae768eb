#pragma once
// The skin shop of the showroom scene, opened by the start screen's Skin button: a tab for
// each side with a tile for every skin of that side, the coin total, and the chosen skin's
// model standing in the showroom behind the panel. Tiles buy, unlock and choose skins; the
// return button leads back to the level. The panel lives for the whole run; its tiles are made
// the first time it opens, one a frame, so that opening it never stalls a frame.
#include <map>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "ui/PanelComponent.h"
#include "ui/ShowroomCanvas.h"
#include "ui/SkinItem.h"

namespace engine {
class Button;
class Image;
class Outline;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine
struct SkinInfo;

/// The look of one tab: its sprite, height and label placement for the selected and the plain
/// state.
struct SpBox {
    engine::Image* img = nullptr;
    std::string choseSp;
    std::string normalSp;
    engine::Text* text = nullptr;
    engine::Outline* outLine = nullptr;

    void SetChose();
    void SetNormal();
};

class SkinPanel final : public PanelComponent {
public:
    void OnEnter() override;
    void OnExit() override;

    void ShowKidPanel();
    void ShowSnackPanel();
    /// Back to the current level's scene.
    void OnReturnBtnClick();
    /// Shows the skin's model in the showroom when it belongs to the visible tab.
    void ShowModel(SkinInfo* skin);
    void UpdateCoin(int amount);
    /// The banner that tells the player the coins do not suffice sweeps up the screen.
    void ShowNotEnough();
    /// A skin won elsewhere becomes the chosen tile of its side.
    void UpdatePanel(SkinInfo* skin);
    void OnChoseSkinItemBtn(SkinItem* item);

    // --- template fields: the tabs' sprites ---
    std::string kidChoseSp = "Texture/TabChose";
    std::string kidNormalSp = "Texture/TabNormal";
    std::string snackChoseSp = "Texture/TabChose";
    std::string snackNormalSp = "Texture/TabNormal";
    static void describeFields(engine::Fields<SkinPanel>& f);

    const std::vector<SkinItem*>& kidItems() const { return kidItemList; }
    const std::vector<SkinItem*>& snackItems() const { return snackItemList; }
    /// Every tile of both sides has been made.
    bool tilesBuilt() const { return m_tilesBuilt; }
    bool isShowingKid() const { return isShowKid; }
    engine::GameObject* shownModel() const { return curModel.get(); }
    /// Showroom models made in this visit.
    size_t modelCount() const { return modelDict.size(); }

    static constexpr float kNotEnoughFrom = -1280.0f;
    static constexpr float kNotEnoughSeconds = 1.0f;

protected:
    void awake() override;

private:
    engine::Routine BuildTiles();
    void BuildSide(const engine::Json& tile, engine::ScrollRect* view, const std::vector<SkinInfo*>& skins,
                   std::vector<SkinItem*>& out);
    SkinItem* MakeTile(const engine::Json& tile, engine::Transform* grid, SkinInfo* skin);
    void ShowSide(bool kid);
    void Listen(bool on);

    // Bound by position from the template's binding list, in this order.
    engine::Text* m_Txt_coin = nullptr;
    engine::Button* m_Btn_Return = nullptr;
    engine::Button* m_Btn_kid = nullptr;
    engine::Button* m_Btn_snack = nullptr;
    engine::ScrollRect* m_SRect_Kid = nullptr;
    engine::ScrollRect* m_SRect_Snack = nullptr;
    engine::RectTransform* m_Trans_NotEnough = nullptr;

    engine::Image* kidBtnImg = nullptr;
    engine::Image* snackBrnImg = nullptr;
    std::vector<SkinItem*> kidItemList;
    std::vector<SkinItem*> snackItemList;
    bool isShowKid = true;
    engine::Ref<SkinItem> choseKidItem;
    engine::Ref<SkinItem> choseSnackItem;
    std::map<const SkinInfo*, engine::Ref<engine::GameObject>> modelDict;
    engine::Ref<engine::GameObject> curModel;
    ShowroomCanvas canvas;
    SpBox kidSpBox;
    SpBox snackSpBox;
    bool m_tilesBuilt = false;
    bool m_listening = false;
};
