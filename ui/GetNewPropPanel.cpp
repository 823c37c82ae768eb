#include "ui/GetNewPropPanel.h"

#include <string>

#include "characters/Rotater.h"
#include "characters/TriggerBuff.h"
#include "core/LevelRules.h"
#include "engine/log/Log.h"
#include "engine/math/Vec.h"
#include "engine/render/Png.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentAutoBindTool.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/LevelFlow.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"
#include "ui/GetNewSkinPanel.h"
#include "ui/LocalizedText.h"
#include "ui/SkinManager.h"
#include "ui/UIPanelManager.h"
#include "ui/UIPanelType.h"

namespace {
constexpr float kDeclineDelay = 3.0f;
constexpr engine::Vec3 kPepperAt{0.0f, 1.0f, 1.85f};
constexpr engine::Vec3 kHammerAt{0.14f, 0.56f, 1.5f};
constexpr engine::Vec3 kPropTilt{0.0f, 0.0f, 30.0f};
constexpr engine::Vec3 kUp{0.0f, 1.0f, 0.0f};
}  // namespace

void GetNewPropPanel::describeFields(engine::Fields<GetNewPropPanel>& f) {
    f.add("hammerPrefab", &GetNewPropPanel::hammerPrefab)
        .add("pepperPrefab", &GetNewPropPanel::pepperPrefab)
        .add("hammerSp", &GetNewPropPanel::hammerSp)
        .add("pepperSp", &GetNewPropPanel::pepperSp)
        .add("hammerName", &GetNewPropPanel::hammerName)
        .add("pepperName", &GetNewPropPanel::pepperName)
        .add("rotateSp", &GetNewPropPanel::rotateSp)
        .add("lightPrefab", &GetNewPropPanel::lightPrefab);
}

void GetNewPropPanel::awake() {
    // Without the bind tool the three widgets stay null and no listener is added. Indices 0 to 2
    // must match the template's binding order, since a widget is found by position alone.
    if (auto* bind = gameObject().getComponent<engine::ComponentAutoBindTool>()) {
        m_Img_PropName = bind->get<engine::Image>(0);
        m_Btn_get = bind->get<engine::Button>(1);
        m_Btn_lose = bind->get<engine::Button>(2);
    }
    if (m_Btn_get) m_Btn_get->addListener([this] { OnGet(); });
    if (m_Btn_lose) m_Btn_lose->addListener([this] { Continue(); });
}

bool GetNewPropPanel::IsOpen() const { return m_open && gameObject().activeSelf(); }

void GetNewPropPanel::OnEnter() {
    m_open = true;
    MatchPorts::get().Run().canRunGame = false;
    canvas.Raise(gameObject());
    gameObject().setActive(true);
    engine::DelayedCalls::get().cancel(m_declineCall);
    m_declineCall = engine::DelayedCalls::get().add(this, kDeclineDelay, [this] { SetShown(m_Btn_lose, true); });

    // The prop of the level just won, as its rules name it.
    const int level = MatchPorts::get().Run().level().Value();
    const std::string& reward = MatchPorts::get().Run().rules.Of(level).reward;
    const engine::TemplateRef* prefab = nullptr;
    engine::Vec3 at{};
    if (reward == "pepper") {
        prefab = &pepperPrefab;
        at = kPepperAt;
        m_space = Space::World;
        ShowName(pepperSp, pepperName);
    } else if (reward == "hammer") {
        prefab = &hammerPrefab;
        at = kHammerAt;
        m_space = Space::Self;
        ShowName(hammerSp, hammerName);
    } else {
        // Only the wins of levels with a reward come here; any other level has no prop to show.
        engine::log::warning("prop reward: no prop for level " + std::to_string(level));
        SetShown(m_Img_PropName, false);
    }
    m_showProp.reset();
    if (prefab && !prefab->empty()) {
        if (engine::GameObject* prop = engine::SceneManager::get().instantiate(prefab->path)) {
            prop->transform().setPosition(at);
            prop->transform().setLocalEulerAngles(kPropTilt);
            prop->transform().setLocalScale({1, 1, 1});
            // A shown prop is not a pick-up lying in a level: it spins here under the panel's
            // hand, never vanishes by itself, and its ground marker goes.
            if (auto* spinner = prop->getComponent<Rotater>()) spinner->setEnabled(false);
            if (auto* pickup = prop->getComponent<TriggerBuff>()) pickup->NoDestroy();
            if (engine::Transform* marker = prop->transform().find("Circle_white"))
                marker->gameObject().setActive(false);
            m_showProp = engine::Ref<engine::GameObject>(prop);
        }
    }
    m_highLight.reset();
    if (!lightPrefab.empty())
        m_highLight = engine::Ref<engine::GameObject>(engine::SceneManager::get().instantiate(lightPrefab.path));
}

void GetNewPropPanel::ShowName(const std::string& sprite, const std::string& caption) {
    if (!m_Img_PropName) return;
    SetShown(m_Img_PropName, true);
    m_Img_PropName->setSprite(sprite);
    // The caption is a key of the localization table when the label follows the language.
    if (auto* label = m_Img_PropName->gameObject().getComponentInChildren<engine::Text>(true)) {
        if (auto* words = label->gameObject().getComponent<LocalizedText>())
            words->SetKey(caption);
        else
            label->setText(caption);
    }
    // The picture's own size, when its file can be read; else the template's rectangle stays.
    engine::Image8 picture;
    // The picture and caption are already set here, so an empty, rejected or unreadable path skips
    // only the sizing.
    if (sprite.empty() || !engine::Resources::isSafePath(sprite) ||
        !engine::readPng(engine::Resources::root() + "/" + sprite + ".png", picture))
        return;
    if (auto* rect = m_Img_PropName->gameObject().getComponent<engine::RectTransform>()) {
        const engine::Vec2 lo = rect->anchorMin(), hi = rect->anchorMax();
        // Both anchors collapse to their midpoint, so the size delta is the whole size and not an
        // addition to a stretched span: anchors at 0.2 and 0.6 both become 0.4.
        const engine::Vec2 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
        rect->setAnchorMin(centre);
        rect->setAnchorMax(centre);
        rect->setSizeDelta({static_cast<float>(picture.width), static_cast<float>(picture.height)});
    }
}

void GetNewPropPanel::update() {
    engine::GameObject* prop = m_showProp.get();
    if (!prop) return;
    engine::Transform& t = prop->transform();
    // Unscaled time keeps the prop turning even at time scale zero. At the default 100 degrees per
    // second, a frame of 0.02 s turns it by 2 degrees.
    engine::Quat turn = engine::Quat::axisAngle(kUp, rotateSp * engine::Time::unscaledDeltaTime());
    // Multiplying on the left turns about the world's axis, on the right about the prop's own; the
    // order of the factors is what separates the two modes.
    if (m_space == Space::World)
        t.setRotation(turn * t.rotation());
    else
        t.setLocalRotation(t.localRotation() * turn);
}

void GetNewPropPanel::OnGet() {
    MatchPorts::get().Ads().ShowRewardedAd("Get_item", [this] { Continue(); });
}

void GetNewPropPanel::Continue() {
    // A video that pays after the panel was left leads nowhere a second time.
    if (!IsOpen()) return;
    auto& panels = UIPanelManager::Instance();
    panels.PopPanel();
    // The bar was just completed (and reset) on this win: the skin reward comes next. With every
    // skin owned there is nothing to offer, whatever the saved progress says.
    bool skinDue = GameData::GetSkinProgress() == 0.0f && SkinManager::Instance()->nextSkinType >= 0;
    if (!skinDue) {
        LevelFlow::OpenCurrentLevel();
        return;
    }
    if (engine::GameObject* prop = m_showProp.get()) engine::GameObject::destroy(prop);
    if (engine::GameObject* light = m_highLight.get()) engine::GameObject::destroy(light);
    m_showProp.reset();
    m_highLight.reset();
    MatchPorts::get().Run().sceneType = SceneType::GetNewSkin;
    panels.PushPanel(UIPanelType::GetNewSkinPanel);
}

void GetNewPropPanel::OnExit() {
    m_open = false;
    engine::DelayedCalls::get().cancel(m_declineCall);
    m_declineCall = 0;
    SetShown(m_Btn_lose, false);
    gameObject().setActive(false);
    canvas.Restore();
    engine::Time::setTimeScale(1.0f);
    MatchPorts::get().Run().canRunGame = true;
}
