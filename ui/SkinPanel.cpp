/*
 * Runs the skin shop from the moment the panel is created until it is closed. awake binds the
 * controls, registers the lasting listeners and starts the routine that makes the tiles; OnEnter
 * and OnExit bracket each visit. Both tabs go through ShowSide, which picks a skin and hands it to
 * ShowModel, and a chosen tile reaches ShowModel through the ChoseSkinItem message. isShowKid is
 * the shared state that decides which side's models are accepted, so it must be set before
 * ShowModel is called. modelDict and curModel hold for one visit, while the tiles and the chosen
 * tile of each side outlast it.
 */
#include "ui/SkinPanel.h"

#include <stdexcept>
#include <string>

#include "characters/BaseControl.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/DelayedCalls.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentAutoBindTool.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/LevelFlow.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"
#include "ui/ShowroomPose.h"
#include "ui/SkinInfo.h"
#include "ui/SkinManager.h"
#include "ui/UIPanelManager.h"
#include "ui/UIPanelType.h"

namespace {
using L = ConstDefine::Listener;

constexpr std::string_view kTileTemplate = "UI/SkinItem";
constexpr float kBannerDelay = 0.2f;
// Where a child stands; a snake lies there, whole (ShowroomPose).
constexpr engine::Vec3 kChildModelAt{0.0f, 0.5f, 0.0f};
// The selected tab stands taller, its label a little lower.
constexpr float kChoseTabHeight = 220.0f, kNormalTabHeight = 160.0f;
constexpr float kChoseLabelY = 21.5f, kNormalLabelY = 28.8f;

// Changes the height alone and keeps the width the template gave. A missing widget or one without
// a RectTransform is passed over, so the tabs can be styled without checks at the call.
void SetHeight(engine::Component* widget, float height) {
    if (!widget) return;
    if (auto* rt = widget->gameObject().getComponent<engine::RectTransform>())
        rt->setSizeDelta({rt->sizeDelta().x, height});
}

void SetLabelY(engine::Component* label, float y) {
    if (!label) return;
    if (auto* rt = label->gameObject().getComponent<engine::RectTransform>())
        rt->setAnchoredPosition({rt->anchoredPosition().x, y});
}

// A missing widget counts as hidden. ShowSide therefore still styles the tabs and shows a model
// when a scroll view was not bound.
bool Shown(const engine::Component* c) { return c && c->gameObject().activeSelf(); }
}  // namespace

// --- the tabs ---------------------------------------------------------------------------------

void SpBox::SetChose() {
    if (img) img->setSprite(choseSp);
    SetHeight(img, kChoseTabHeight);
    SetLabelY(text, kChoseLabelY);
    if (outLine) outLine->setEnabled(true);
}

void SpBox::SetNormal() {
    if (img) img->setSprite(normalSp);
    SetHeight(img, kNormalTabHeight);
    SetLabelY(text, kNormalLabelY);
    if (outLine) outLine->setEnabled(false);
}

// awake copies these four values into the two SpBox objects, so they have to be in place before it
// runs; a later change to the fields does not reach the tabs.
void SkinPanel::describeFields(engine::Fields<SkinPanel>& f) {
    f.add("kidChoseSp", &SkinPanel::kidChoseSp)
        .add("kidNormalSp", &SkinPanel::kidNormalSp)
        .add("snackChoseSp", &SkinPanel::snackChoseSp)
        .add("snackNormalSp", &SkinPanel::snackNormalSp);
}

// --- creation ---------------------------------------------------------------------------------

void SkinPanel::awake() {
    // Coins are taken off by the HUD's listener: it must exist (hidden) before a tile can buy.
    auto& panels = UIPanelManager::Instance();
    // GetPanel throws rather than returning null, so its result is used directly. The catch lets
    // the shop open without the HUD, although GetPanel has already set loadFailed if the template
    // did not load.
    if (!panels.FindCreatedPanel(UIPanelType::GamePanel)) {
        try {
            panels.GetPanel(UIPanelType::GamePanel)->trans().gameObject().setActive(false);
        } catch (const std::exception& e) {
            engine::log::error(std::string("skin shop: no coin listener, nothing can be bought: ") + e.what());
        }
    }
    // 1. Controls.
    isShowKid = true;
    // The numbers are positions in the template's binding list, so reordering that list means
    // changing them here too. Without the component every control stays null, which is why each
    // use below is guarded.
    if (auto* bind = gameObject().getComponent<engine::ComponentAutoBindTool>()) {
        m_Txt_coin = bind->get<engine::Text>(0);
        m_Btn_Return = bind->get<engine::Button>(1);
        m_Btn_kid = bind->get<engine::Button>(2);
        m_Btn_snack = bind->get<engine::Button>(3);
        m_SRect_Kid = bind->get<engine::ScrollRect>(4);
        m_SRect_Snack = bind->get<engine::ScrollRect>(5);
        m_Trans_NotEnough = bind->get<engine::RectTransform>(6);
    }
    kidBtnImg = m_Btn_kid ? m_Btn_kid->gameObject().getComponent<engine::Image>() : nullptr;
    snackBrnImg = m_Btn_snack ? m_Btn_snack->gameObject().getComponent<engine::Image>() : nullptr;
    // 2.
    if (m_Btn_kid) m_Btn_kid->addListener([this] { ShowKidPanel(); });
    if (m_Btn_snack) m_Btn_snack->addListener([this] { ShowSnackPanel(); });
    if (m_Btn_Return) m_Btn_Return->addListener([this] { OnReturnBtnClick(); });
    // 3.
    modelDict.clear();
    // Fills one tab's box. The label is looked up below the button and the outline on the label's
    // own object, so a tab without a label has no outline either.
    auto box = [](SpBox& b, engine::Button* tab, engine::Image* img, const std::string& chose,
                  const std::string& normal) {
        b.img = img;
        b.choseSp = chose;
        b.normalSp = normal;
        b.text = tab ? tab->gameObject().getComponentInChildren<engine::Text>(true) : nullptr;
        b.outLine = b.text ? b.text->gameObject().getComponent<engine::Outline>() : nullptr;
    };
    box(kidSpBox, m_Btn_kid, kidBtnImg, kidChoseSp, kidNormalSp);
    box(snackSpBox, m_Btn_snack, snackBrnImg, snackChoseSp, snackNormalSp);
    // Parks the banner at the start of its sweep, where ShowNotEnough also returns it after each
    // run.
    if (m_Trans_NotEnough) m_Trans_NotEnough->setAnchoredPosition({0, kNotEnoughFrom});
    // 4. For the whole run, like the panel.
    Messenger::AddListener(L::ChoseSkinItem, this, &SkinPanel::OnChoseSkinItemBtn);
    Messenger::AddListener(L::GetNewSkin, this, &SkinPanel::UpdatePanel);
    // 5.
    engine::Routines::get().start(this, BuildTiles());
}

// Runs as a coroutine over many frames, so the panel can be entered, left and entered again while
// tiles are still being added. The parsed template lives in the coroutine frame and serves every
// tile, so the resource is read once. If it cannot be read, both lists stay empty and tilesBuilt
// stays false.
engine::Routine SkinPanel::BuildTiles() {
    kidItemList.clear();
    snackItemList.clear();
    std::string why;
    const std::optional<engine::Json> tile = engine::Resources::loadJson(kTileTemplate, why);
    if (!tile) {
        engine::log::error("skin shop: the tile template " + std::string(kTileTemplate) + " " + why);
        co_return;
    }
    SkinManager* skins = SkinManager::Instance();
    // One tile a frame, the child side first.
    for (int side = 0; side < 2; ++side) {
        engine::ScrollRect* view = side == 0 ? m_SRect_Kid : m_SRect_Snack;
        auto* grid = view ? view->gameObject().getComponentInChildren<engine::GridLayoutGroup>(true) : nullptr;
        // Both references, and the loop's position in the skin list, are held across the waits
        // below. Adding to or removing from that skin list before the routine ends would
        // invalidate them.
        const std::vector<SkinInfo*>& list = side == 0 ? skins->allChildSkinInfo : skins->allSnackSkinInfo;
        std::vector<SkinItem*>& out = side == 0 ? kidItemList : snackItemList;
        if (!grid) {
            engine::log::error(std::string("skin shop: no grid in the ") + (side == 0 ? "child" : "snake") +
                               " scroll view; its tiles are left out");
            continue;
        }
        for (SkinInfo* skin : list) {
            if (SkinItem* item = MakeTile(*tile, &grid->transform(), skin)) out.push_back(item);
            // Laid out after each tile, so that the ones already made stand in place during the
            // frames in which the rest are still missing.
            grid->layout();
            co_await engine::WaitForEndOfFrame{};
        }
    }
    // Reached also when a side was left out for want of a grid; only an unreadable template ends
    // the routine before this.
    m_tilesBuilt = true;
}

SkinItem* SkinPanel::MakeTile(const engine::Json& tile, engine::Transform* grid, SkinInfo* skin) {
    engine::GameObject* made = engine::SceneManager::get().instantiate(tile, grid, kTileTemplate);
    SkinItem* item = made ? made->getComponent<SkinItem>() : nullptr;
    if (!item) {
        // The instance already hangs in the grid, so it is removed; otherwise a tile without a
        // skin would take up a cell.
        if (made) engine::GameObject::destroy(made);
        engine::log::error("skin shop: the tile template " + std::string(kTileTemplate) + " has no SkinItem");
        return nullptr;
    }
    // Named after its skin, so that a tester's script can tap "SkinPanel/Child2".
    made->setName(std::string(skin->PlayerType == ChildOrSnack::Snack ? "Snack" : "Child") + std::to_string(skin->ID));
    made->transform().setLocalScale({1, 1, 1});
    // The skin is assigned before Init, so Init can rely on it.
    item->skinInfo = skin;
    item->Init();
    return item;
}

// --- open and closed --------------------------------------------------------------------------

void SkinPanel::Listen(bool on) {
    // Keeps registration and removal in pairs: a second OnEnter does not register twice, and an
    // OnExit without a visit removes nothing.
    if (on == m_listening) return;
    if (on) {
        Messenger::AddListener(L::AddCoinValue, this, &SkinPanel::UpdateCoin);
        Messenger::AddListener(L::NotEnough, this, &SkinPanel::ShowNotEnough);
    } else {
        Messenger::RemoveListener(L::AddCoinValue, this, &SkinPanel::UpdateCoin);
        Messenger::RemoveListener(L::NotEnough, this, &SkinPanel::ShowNotEnough);
    }
    m_listening = on;
}

void SkinPanel::OnEnter() {
    engine::DelayedCalls::get().add(this, kBannerDelay, [] { MatchPorts::get().Ads().HideBanner(); });
    // The level behind the shop does not start while it is open.
    MatchPorts::get().Run().canRunGame = false;
    // The coin listeners are held only during a visit. Changes made while the shop is closed are
    // picked up by reading the total afresh below.
    Listen(true);
    canvas.Raise(gameObject());
    if (m_Txt_coin) m_Txt_coin->setText(std::to_string(GameData::GetCoin()));
    ShowKidPanel();
    // Activated last, so that the panel appears with its coin total, child tab and model already
    // set.
    gameObject().setActive(true);
}

void SkinPanel::OnExit() {
    Listen(false);
    // So that the next visit's ShowKidPanel finds the child side hidden and sets it up.
    SetShown(m_SRect_Kid, false);
    // The models went, or go, with the showroom scene.
    curModel.reset();
    // Drops only the references; nothing is destroyed here. The next visit finds no entry for a
    // skin and makes its model again.
    modelDict.clear();
    gameObject().setActive(false);
    // Undoes the Raise of OnEnter, so the two must stay paired.
    canvas.Restore();
    MatchPorts::get().Run().canRunGame = true;
}

void SkinPanel::OnReturnBtnClick() { LevelFlow::BackFromSkinShop(); }

// --- tabs and the showroom model --------------------------------------------------------------

void SkinPanel::ShowKidPanel() { ShowSide(true); }
void SkinPanel::ShowSnackPanel() { ShowSide(false); }

void SkinPanel::ShowSide(bool kid) {
    // Set before anything else because ShowModel compares the skin's side with it. With the old
    // value, the model of the newly opened tab would be turned away.
    isShowKid = kid;
    engine::ScrollRect* own = kid ? m_SRect_Kid : m_SRect_Snack;
    engine::ScrollRect* other = kid ? m_SRect_Snack : m_SRect_Kid;
    // A tap on the tab that is already open ends here, leaving the tabs and the model as they are.
    if (Shown(own)) return;
    (kid ? kidSpBox : snackSpBox).SetChose();
    (kid ? snackSpBox : kidSpBox).SetNormal();
    SetShown(own, true);
    SetShown(other, false);
    // Empty until a tile of this side has reported itself chosen, which may be after the first
    // opening since tiles are made over many frames. The saved choice below fills that gap.
    SkinItem* chosen = (kid ? choseKidItem : choseSnackItem).get();
    if (chosen) {
        ShowModel(chosen->skinInfo);
        return;
    }
    const ChildOrSnack side = kid ? ChildOrSnack::Child : ChildOrSnack::Snack;
    SkinManager* skins = SkinManager::Instance();
    const std::vector<SkinInfo*>& list = kid ? skins->allChildSkinInfo : skins->allSnackSkinInfo;
    const int id = GameData::GetChoseSkinId(side);
    // The id serves as an index into the side's list. With 5 skins, ids 0 to 4 show a model, while
    // -1 or 5 leaves the showroom as it is. The sign is tested first because a negative id would
    // turn into a huge size_t.
    if (id >= 0 && static_cast<size_t>(id) < list.size()) ShowModel(list[static_cast<size_t>(id)]);
}

void SkinPanel::ShowModel(SkinInfo* skin) {
    // 1. Only in the shop, and only for the side on show.
    if (!skin || MatchPorts::get().Run().sceneType != SceneType::SkinScene) return;
    const bool snake = skin->PlayerType == ChildOrSnack::Snack;
    // The two flags are equal exactly when the sides differ: a snake (true) with the child tab
    // open (true), or a child (false) with the snake tab open (false).
    if (snake == isShowKid) return;
    // 2.
    if (engine::GameObject* shown = curModel.get()) shown->setActive(false);
    // 3. Made once a visit, then only shown and hidden.
    engine::Ref<engine::GameObject>& slot = modelDict[skin];
    // A new entry starts empty and stays so when instantiation fails, so the next request for that
    // skin tries again.
    if (!slot) {
        engine::GameObject* model = engine::SceneManager::get().instantiate(skin->SkinModel());
        if (!model) {
            curModel.reset();
            return;
        }
        PoseInShowroom(*model, snake, kChildModelAt, false);
        // It only stands there.
        if (auto* agent = model->getComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
        if (auto* character = model->getComponent<BaseControl>()) character->setEnabled(false);
        slot = engine::Ref<engine::GameObject>(model);
    }
    // 4.
    curModel = slot;
    slot->setActive(true);
}

// --- listeners --------------------------------------------------------------------------------

void SkinPanel::UpdateCoin(int) {
    // The HUD registered first and has stored the new total already.
    if (m_Txt_coin) m_Txt_coin->setText(std::to_string(GameData::GetCoin()));
}

void SkinPanel::ShowNotEnough() {
    engine::RectTransform* banner = m_Trans_NotEnough;
    if (!banner) return;
    banner->setAnchoredPosition({0, kNotEnoughFrom});
    auto& tweens = engine::Tweens::get();
    // Ends a sweep still under way, so repeated taps restart the banner instead of leaving two
    // tweens to set its position. At constant speed it goes from -1280 to 0 in one second,
    // standing at -960 after a quarter of it, then jumps back to the start.
    tweens.kill(banner);
    // The callbacks hold this reference instead of the raw pointer, so a banner destroyed during
    // the sweep is skipped.
    engine::Ref<engine::RectTransform> ref(banner);
    tweens.start(
        this,
        {.from = kNotEnoughFrom,
         .to = 0.0f,
         .seconds = kNotEnoughSeconds,
         .ease = engine::Ease::Linear,
         .target = banner},
        [ref](float y) {
            if (auto* b = ref.get()) b->setAnchoredPosition({0, y});
        },
        [ref] {
            if (auto* b = ref.get()) b->setAnchoredPosition({0, kNotEnoughFrom});
        });
}

void SkinPanel::UpdatePanel(SkinInfo* skin) {
    if (!skin) return;
    std::vector<SkinItem*>& list = skin->PlayerType == ChildOrSnack::Snack ? snackItemList : kidItemList;
    // Tiles still being made pick the choice up from the saved progress themselves.
    if (skin->ID < 0 || static_cast<size_t>(skin->ID) >= list.size()) return;
    list[static_cast<size_t>(skin->ID)]->SetState(SkinItem::State::Chose);
}

void SkinPanel::OnChoseSkinItemBtn(SkinItem* item) {
    if (!item || !item->skinInfo) return;
    engine::Ref<SkinItem>& chosen = item->skinInfo->PlayerType == ChildOrSnack::Snack ? choseSnackItem : choseKidItem;
    // Only one tile a side stays chosen, so the former one is set back first. A tile reporting
    // itself again is left alone, or it would lose its chosen look.
    if (SkinItem* before = chosen.get(); before && before != item) before->SetState(SkinItem::State::Noraml);
    chosen = item;
    ShowModel(item->skinInfo);
}
