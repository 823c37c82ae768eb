/*
 * Runs one skin offer from the draw to the return to the level. OnEnter copies the list of missing
 * skins for the side due next, draws an ID and poses its model, then schedules the decline button.
 * Claim reaches Grant only through the rewarded video's callback, while Decline runs straight from
 * its button; both pop the panel before they open the current level. An m_luckySkin of -1 means
 * nothing was drawn, and IsOpen keeps late callbacks from acting on a closed offer.
 */
#include "ui/GetNewSkinPanel.h"

#include <stdexcept>
#include <string>

#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentAutoBindTool.h"
#include "match/GameManager.h"
#include "match/LevelFlow.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"
#include "ui/ShowroomPose.h"
#include "ui/SkinInfo.h"
#include "ui/SkinManager.h"
#include "ui/UIPanelManager.h"

namespace {
using L = ConstDefine::Listener;

constexpr float kDeclineDelay = 3.0f;
// Where a child stands; a snake lies there, whole (ShowroomPose).
constexpr engine::Vec3 kChildModelAt{0.0f, 0.0f, 0.0f};

// Used for the log text only; a side that is neither child nor snack comes out as its number, so 7
// gives "7".
std::string SideName(int side) {
    if (side == static_cast<int>(ChildOrSnack::Child)) return "Child";
    if (side == static_cast<int>(ChildOrSnack::Snack)) return "Snack";
    return std::to_string(side);
}
}  // namespace

void GetNewSkinPanel::describeFields(engine::Fields<GetNewSkinPanel>& f) {
    f.add("lightPrefab", &GetNewSkinPanel::lightPrefab);
}

// The listeners are added here and not in OnEnter, so repeated offers do not stack them. Without
// the bind tool both buttons stay null and nothing is wired.
void GetNewSkinPanel::awake() {
    if (auto* bind = gameObject().getComponent<engine::ComponentAutoBindTool>()) {
        m_Btn_get = bind->get<engine::Button>(0);
        m_Btn_lose = bind->get<engine::Button>(1);
    }
    if (m_Btn_get) m_Btn_get->addListener([this] { Claim(); });
    if (m_Btn_lose) m_Btn_lose->addListener([this] { Decline(); });
}

bool GetNewSkinPanel::IsOpen() const { return m_open && gameObject().activeSelf(); }

void GetNewSkinPanel::OnEnter() {
    m_open = true;
    MatchPorts::get().Run().canRunGame = false;
    canvas.Raise(gameObject());

    SkinManager* skins = SkinManager::Instance();
    // The side is kept for the whole offer, because Grant must save the skin to the side it was
    // drawn from.
    m_curSkinType = skins->nextSkinType;
    const std::vector<int>* missing = skins->GetHasNoSkinList(m_curSkinType);
    // A null list becomes an empty one, which GetNewSkinId turns into -1; side and list must both
    // be set before that call.
    curHasNoSkinList = missing ? *missing : std::vector<int>{};
    m_luckySkin = GetNewSkinId();

    gameObject().setActive(true);
    m_model.reset();
    if (m_luckySkin >= 0) NewModel();
    // Nothing drawn, nothing to claim: only the decline leads on.
    SetShown(m_Btn_get, m_luckySkin >= 0);
    // Cancelling first leaves one pending call at most if the panel is entered again before it
    // closes.
    engine::DelayedCalls::get().cancel(m_declineCall);
    m_declineCall = engine::DelayedCalls::get().add(this, kDeclineDelay, [this] { SetShown(m_Btn_lose, true); });
    if (!lightPrefab.empty()) engine::SceneManager::get().instantiate(lightPrefab.path);
}

int GetNewSkinPanel::GetNewSkinId() {
    if (m_curSkinType == -1) return -1;
    if (curHasNoSkinList.empty()) {
        engine::log::warning(SideName(m_curSkinType) + " 皮肤不足");
        return -1;
    }
    // With the list {2, 5, 9} the draw is over indexes 0 to 2, and index 1 returns skin ID 5.
    int at = engine::Random::range(0, static_cast<int>(curHasNoSkinList.size()));
    return curHasNoSkinList[static_cast<size_t>(at)];
}

void GetNewSkinPanel::NewModel() {
    SkinManager* skins = SkinManager::Instance();
    bool snake = m_curSkinType == static_cast<int>(ChildOrSnack::Snack);
    engine::GameObject* model = nullptr;
    try {
        // On a throw the model stays null and the posing is skipped, but m_luckySkin is kept, so
        // the skin can still be claimed.
        model = snake ? skins->GetSnackModel(m_luckySkin) : skins->GetChildModel(m_luckySkin);
    } catch (const std::out_of_range& e) {
        // A catalogue whose missing list names a skin it lacks: the offer goes on without a model.
        engine::log::error(std::string("skin reward: ") + e.what());
    }
    if (!model) return;
    // Its navigation agent and character script stay as the template has them.
    PoseInShowroom(*model, snake, kChildModelAt, true);
    m_model = engine::Ref<engine::GameObject>(model);
}

void GetNewSkinPanel::Claim() {
    if (m_luckySkin < 0) return;
    MatchPorts::get().Ads().ShowRewardedAd("Level_Unlock_Skin", [this] { Grant(); });
}

void GetNewSkinPanel::Grant() {
    // A video that pays after the offer closed grants nothing.
    if (!IsOpen() || m_luckySkin < 0) return;
    // The skin owned and worn: one saved action.
    engine::PrefStore::Transaction reward(engine::prefs());
    SkinManager* skins = SkinManager::Instance();
    // The save comes before UpdateNextSkinType, so the next side is chosen with this skin already
    // recorded.
    skins->SaveNewSkin(m_curSkinType, m_luckySkin, true);
    // The list is indexed by skin ID; an ID past its end skips only the broadcast, and the save
    // stands.
    const std::vector<SkinInfo*>* all = skins->GetAllSkinInfo(m_curSkinType);
    if (all && static_cast<size_t>(m_luckySkin) < all->size())
        Messenger::Broadcast<SkinInfo*>(L::GetNewSkin, (*all)[static_cast<size_t>(m_luckySkin)]);
    skins->UpdateNextSkinType();
    UIPanelManager::Instance().PopPanel();
    LevelFlow::OpenCurrentLevel();
}

void GetNewSkinPanel::Decline() {
    if (!IsOpen()) return;
    // Nothing is stored: the next full bar offers this side again.
    Messenger::Broadcast(L::LoseNewSkin);
    UIPanelManager::Instance().PopPanel();
    LevelFlow::OpenCurrentLevel();
}

// Undoes what OnEnter set up: the pending call, the raised canvas and the held match. The decline
// button is hidden again so that the next offer starts without it until its delay has run.
void GetNewSkinPanel::OnExit() {
    m_open = false;
    engine::DelayedCalls::get().cancel(m_declineCall);
    m_declineCall = 0;
    SetShown(m_Btn_lose, false);
    gameObject().setActive(false);
    canvas.Restore();
    engine::Time::setTimeScale(1.0f);
    MatchPorts::get().Run().canRunGame = true;
}
