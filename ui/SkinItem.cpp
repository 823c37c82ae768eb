/*
 * Runs one shop tile: it shows how its skin stands with the player and turns a tap into a choice,
 * a coin purchase or a rewarded video. Init needs skinInfo to be set and takes the first state
 * from the stored progress; SetState then applies each look and remembers the state the next tap
 * goes by. Both ways of unlocking have SkinManager record the ownership and then enter Chose,
 * which stores the choice and tells the listeners.
 */
#include "ui/SkinItem.h"

#include <string>

#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameData.h"
#include "match/MatchPorts.h"
#include "ui/SkinInfo.h"
#include "ui/SkinManager.h"

namespace {
using L = ConstDefine::Listener;

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kLockedTint{0.5f, 0.5f, 0.5f, 1};
}  // namespace

std::string_view LogName(const SkinItem* item) { return item->gameObject().name(); }

void SkinItem::describeFields(engine::Fields<SkinItem>& f) {
    f.add("itemImg", &SkinItem::itemImg)
        .add("itemBtn", &SkinItem::itemBtn)
        .add("choseIcon", &SkinItem::choseIcon)
        .add("adIcon", &SkinItem::adIcon)
        .add("coinIcon", &SkinItem::coinIcon)
        .add("coinText", &SkinItem::coinText);
}

void SkinItem::Init() {
    engine::Button* button = itemBtn.get();
    itemBgImg = button ? button->gameObject().getComponent<engine::Image>() : nullptr;
    if (engine::Image* icon = itemImg.get(); icon && skinInfo) icon->setSprite(skinInfo->Icon());
    // The count lives only in the tile, so running Init again starts the videos from zero.
    m_hasLookAd = 0;
    // Keeps a single listener however often Init runs; with two, one tap on a locked video tile
    // would ask for two videos.
    if (button && !m_wired) {
        button->addListener([this] { OnGetBtn(); });
        m_wired = true;
    }
    UpdateState();
}

void SkinItem::UpdateState() {
    if (!skinInfo) return;
    const ChildOrSnack side = skinInfo->PlayerType;
    // Ownership is tested before the choice, so a stored choice of a skin that is not owned still
    // shows as locked.
    if (GameData::GetHasSkinId(side, skinInfo->ID) == 0)
        SetState(State::Lock);
    else if (GameData::GetChoseSkinId(side) == skinInfo->ID)
        SetState(State::Chose);
    else
        SetState(State::Noraml);
}

void SkinItem::SetState(State s) {
    auto show = [](const engine::Ref<engine::GameObject>& o, bool shown) {
        if (engine::GameObject* g = o.get()) g->setActive(shown);
    };
    engine::Image* icon = itemImg.get();
    switch (s) {
        case State::Chose:
            if (icon) icon->setColor(kWhite);
            if (itemBgImg) itemBgImg->setSprite(std::string(kChoseBg));
            show(choseIcon, true);
            show(adIcon, false);
            show(coinIcon, false);
            if (skinInfo) GameData::SetChoseSkinId(skinInfo->PlayerType, skinInfo->ID);
            // Sent after the choice is stored, so a listener that reads GameData finds the new
            // one. No other tile is changed here; the one chosen before keeps its look until its
            // own state is set.
            Messenger::Broadcast<SkinItem*>(L::ChoseSkinItem, this);
            break;
        case State::Noraml:
            if (icon) icon->setColor(kWhite);
            if (itemBgImg) itemBgImg->setSprite(std::string(kNormalBg));
            show(choseIcon, false);
            show(adIcon, false);
            show(coinIcon, false);
            break;
        case State::Lock:
            if (icon) icon->setColor(kLockedTint);
            if (itemBgImg) itemBgImg->setSprite(std::string(kLockBg));
            show(choseIcon, false);
            // Only the badge that applies is turned on; the template starts with both hidden.
            if (skinInfo && skinInfo->getWay == GetWay::CoinBuy) {
                if (engine::Text* t = coinText.get()) t->setText(std::to_string(skinInfo->CoinCost));
                show(coinIcon, true);
            } else if (skinInfo) {
                show(adIcon, true);
            }
            break;
    }
    // Set after the broadcast above, so a listener called during it still gets the previous value
    // from state().
    m_state = s;
}

void SkinItem::OnGetBtn() {
    if (!skinInfo) return;
    // The tap goes by the remembered state and not by the store, so a skin unlocked elsewhere
    // needs UpdateState before its tile can choose it.
    switch (m_state) {
        case State::Chose: return;
        case State::Noraml: SetState(State::Chose); return;
        case State::Lock:
            if (skinInfo->getWay == GetWay::CoinBuy)
                BuyWithCoins();
            else
                AskForVideo();
            return;
    }
}

void SkinItem::BuyWithCoins() {
    // Coins equal to the price are enough: 100 coins buy a skin that costs 100 and leave 0.
    if (GameData::GetCoin() < skinInfo->CoinCost) {
        Messenger::Broadcast(L::NotEnough);
        return;
    }
    // One saved action: the coins (by the HUD's listener, which the shop makes sure exists), the
    // ownership and the choice; a crash never leaves the coins spent and the skin not owned.
    engine::PrefStore::Transaction purchase(engine::prefs());
    Messenger::Broadcast<int>(L::AddCoinValue, -skinInfo->CoinCost);
    // Passes false because SetState(Chose) stores the choice itself, along with the look and the
    // broadcast.
    SkinManager::Instance()->SaveNewSkin(static_cast<int>(skinInfo->PlayerType), skinInfo->ID, false);
    SetState(State::Chose);
}

void SkinItem::AskForVideo() {
    // The reward may come later, so the callback holds a Ref and looks the tile up again; if it is
    // gone, the reward is dropped.
    engine::Ref<SkinItem> self(this);
    MatchPorts::get().Ads().ShowRewardedAd(kUnlockPlacement, [self] {
        if (SkinItem* item = self.get()) item->OnVideoReward();
    });
}

void SkinItem::OnVideoReward() {
    // A video that pays after the skin was unlocked some other way counts for nothing.
    if (m_state != State::Lock || !skinInfo) return;
    ++m_hasLookAd;
    // With LookAdCount 3, the first two rewards only raise the count and the third unlocks the
    // skin.
    if (m_hasLookAd < skinInfo->LookAdCount) return;
    // Groups the ownership and the choice into one saved action, as a purchase does.
    engine::PrefStore::Transaction unlock(engine::prefs());
    SkinManager::Instance()->SaveNewSkin(static_cast<int>(skinInfo->PlayerType), skinInfo->ID, false);
    SetState(State::Chose);
}
