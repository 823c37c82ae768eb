/*
 * Gives testers an overlay of buttons and boxes that act on the running game through the match
 * ports, the level flow, the saved data and the engine's kits. Open fetches the canvas and enters
 * it; awake binds the widgets and attaches their listeners, OnEnter fills the controls from the
 * current state, and update keeps the level text in step. The typed level and the two step buttons
 * both end in JumpTo, which turns away a level the rules do not play. Widgets are tested for null
 * before use, so a template that lacks one loses just that control.
 */
#include "ui/SettingCanvas.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "core/ConstDefine.h"
#include "core/LevelRules.h"
#include "core/Messenger.h"
#include "core/RunState.h"
#include "core/Saturating.h"
#include "engine/kits/Kits.h"
#include "engine/log/Log.h"
#include "engine/log/LogConsole.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ComponentAutoBindTool.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "match/LevelFlow.h"
#include "match/LevelScenes.h"
#include "match/MatchPorts.h"
#include "match/RunContext.h"
#include "presentation/AudioManager.h"
#include "ui/Overlays.h"
#include "ui/UIPanelType.h"

namespace {
struct CanvasRun {
    engine::Ref<SettingCanvas> instance;
};
CanvasRun& Run() { return RunState::get<CanvasRun>(); }

// Level jumps stop past this number.
constexpr int kTopLevel = 1000;
constexpr int kMusicId = 3;

/// A tester's whole number; nothing (with a warning naming the box) for anything else.
std::optional<int> WholeNumber(const engine::InputField* box, const char* what) {
    // A box the template lacks gives nothing and no warning, as there is no text to quote.
    if (!box) return std::nullopt;
    std::string_view t = box->text();
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars stops at the first character that is no digit, so the end is compared too: " 12 "
    // gives 12 once trimmed and "-3" gives -3, while "12a", "+5", an empty box and a number too
    // large for an int are refused.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
        engine::log::warning(std::string("debug canvas: the ") + what + " \"" + box->text() +
                             "\" is not a whole number; nothing is done");
        return std::nullopt;
    }
    return v;
}

// OnEnter asks for the upper case and the A/B button for the lower, so group b reads "B" when the
// canvas opens and "b" once the button has switched to it. A group other than b reads as A.
std::string GroupName(bool upper) {
    const bool b = MatchPorts::get().Run().abConfig.abGroup == ABGroup::b;
    return upper ? (b ? "B" : "A") : (b ? "b" : "a");
}
}  // namespace

void SettingCanvas::describeFields(engine::Fields<SettingCanvas>& f) {
    f.add("debugConsolePrefab", &SettingCanvas::debugConsolePrefab).add("tog_ad", &SettingCanvas::tog_ad);
}

SettingCanvas* SettingCanvas::Instance() {
    // Uses find where awake uses Run(), so that asking for the canvas does not create the entry;
    // no entry and an empty reference both come back as null.
    auto* run = RunState::find<CanvasRun>();
    return run ? run->instance.get() : nullptr;
}

SettingCanvas* SettingCanvas::Open() {
    // The overlay arrives as a BasePanel. If it is of another type the cast gives null, nothing is
    // entered, and the caller gets null.
    auto* canvas = dynamic_cast<SettingCanvas*>(Overlays::Get(UIPanelType::SettingCanvas));
    if (canvas) canvas->OnEnter();
    return canvas;
}

void SettingCanvas::awake() {
    Run().instance = engine::Ref<SettingCanvas>(this);
    // The index is the only link between a widget and its field, so a change of order in the
    // template's list must be matched here. Without the binding tool these fields stay null, while
    // tog_ad, which is wired separately, still works.
    if (auto* bind = gameObject().getComponent<engine::ComponentAutoBindTool>()) {
        m_Btn_Close = bind->get<engine::Button>(0);
        m_Input_Lv = bind->get<engine::InputField>(1);
        m_Btn_ALevel = bind->get<engine::Button>(2);
        m_Btn_BLevel = bind->get<engine::Button>(3);
        m_Txt_Level = bind->get<engine::Text>(4);
        m_Input_Coin = bind->get<engine::InputField>(5);
        m_Btn_ACoin = bind->get<engine::Button>(6);
        m_Btn_BCoin = bind->get<engine::Button>(7);
        m_Btn_AB = bind->get<engine::Button>(8);
        m_Txt_AB = bind->get<engine::Text>(9);
        m_Btn_Clear = bind->get<engine::Button>(10);
        m_Btn_Console = bind->get<engine::Button>(11);
        m_Btn_ShowAd = bind->get<engine::Button>(12);
        m_Btn_ShowAd2 = bind->get<engine::Button>(13);
        m_Txt_banner = bind->get<engine::Text>(14);
        m_Btn_TestBanner = bind->get<engine::Button>(15);
        m_Txt_TestBanner = bind->get<engine::Text>(16);
        m_Btn_InitSocial = bind->get<engine::Button>(17);
        m_Btn_SocialIsLoggedIn = bind->get<engine::Button>(18);
        m_Btn_SocialIsInit = bind->get<engine::Button>(19);
        m_Btn_Music = bind->get<engine::Button>(20);
        m_Btn_EventStart = bind->get<engine::Button>(21);
        m_Btn_EventComplete = bind->get<engine::Button>(22);
        m_Btn_EventFail = bind->get<engine::Button>(23);
        m_Btn_EventRestart = bind->get<engine::Button>(24);
    }
    if (m_Input_Lv)
        m_Input_Lv->onEndEdit().addListener([this](const std::string&) {
            // The condition tests whether a number was read, not its value, so a typed 0 still
            // reaches JumpTo and is judged by the level rules.
            if (auto level = WholeNumber(m_Input_Lv, "level")) JumpTo(*level);
        });
    if (m_Btn_ALevel) m_Btn_ALevel->addListener([this] { ChangeLevel(-1); });
    if (m_Btn_BLevel) m_Btn_BLevel->addListener([this] { ChangeLevel(+1); });
    if (m_Btn_Close) m_Btn_Close->addListener([this] { OnExit(); });
    if (m_Btn_ACoin) m_Btn_ACoin->addListener([this] { SendCoins(-1); });
    if (m_Btn_BCoin) m_Btn_BCoin->addListener([this] { SendCoins(+1); });
    if (engine::Toggle* ads = tog_ad.get())
        ads->onValueChanged().addListener([](bool on) {
            // Two steps, for now and for later: the ads port is switched at once, and the stored 1
            // or 0 is what OnEnter reads to set the toggle.
            MatchPorts::get().Ads().SetAdsOn(on);
            GameData::SetAds(on ? 1 : 0);
        });
    if (m_Btn_AB)
        m_Btn_AB->addListener([this] {
            MatchPorts::get().Run().abConfig.ChangeGroup();
            if (m_Txt_AB) m_Txt_AB->setText(GroupName(false));
        });
    if (m_Btn_Clear)
        m_Btn_Clear->addListener([] {
            // Only what is stored goes; what the run holds in memory stays until written again.
            engine::prefs().deleteAll();
            engine::prefs().save();
            engine::log::info("debug canvas: every saved value deleted");
        });
    if (m_Btn_Console) m_Btn_Console->addListener([this] { SwitchConsole(); });
    if (m_Btn_ShowAd)
        m_Btn_ShowAd->addListener(
            [] { MatchPorts::get().Ads().ShowRewardedAd("TestShowAd", [] { engine::log::info("广告回调成功"); }); });
    if (m_Btn_ShowAd2) m_Btn_ShowAd2->addListener([this] { SwitchBanner(); });
    if (m_Btn_TestBanner)
        m_Btn_TestBanner->addListener([this] {
            RunContext& run = MatchPorts::get().Run();
            // Only the flag and its text change here; a banner that is already up is not asked for
            // again.
            run.isTestBanner = !run.isTestBanner;
            ShowBannerTexts();
        });
    if (m_Btn_InitSocial)
        m_Btn_InitSocial->addListener([] {
            engine::Kits::get().social().initialize();
            engine::log::info("social kit: asked to initialise");
        });
    if (m_Btn_SocialIsLoggedIn)
        m_Btn_SocialIsLoggedIn->addListener([] {
            engine::log::info(std::string("social kit logged in: ") +
                              (engine::Kits::get().social().isLoggedIn() ? "true" : "false"));
        });
    if (m_Btn_SocialIsInit)
        m_Btn_SocialIsInit->addListener([] {
            engine::log::info(std::string("social kit initialised: ") +
                              (engine::Kits::get().social().isInitialized() ? "true" : "false"));
        });
    if (m_Btn_Music)
        m_Btn_Music->addListener([this] {
            // The flag follows this button alone and not the audio manager. It starts false, so
            // the first press asks for the loop and the second stops the music, whatever was
            // playing before.
            m_musicOn = !m_musicOn;
            if (m_musicOn)
                AudioManager::Instance()->PlayMusic(kMusicId, true);
            else
                AudioManager::Instance()->StopMusic();
        });
    // The testers' analytics buttons: the progression events by hand, with the kit started.
    auto& analytics = engine::Kits::get().analytics();
    // Done when the canvas is made, not on a button press, so SendProgression can send without
    // checking. A kit that is already running is left as it is.
    if (!analytics.isInitialized()) analytics.initialize();
    if (m_Btn_EventStart) m_Btn_EventStart->addListener([this] { SendProgression("start", "onlick start"); });
    if (m_Btn_EventComplete)
        m_Btn_EventComplete->addListener([this] { SendProgression("complete", "onlick Complete"); });
    if (m_Btn_EventFail) m_Btn_EventFail->addListener([this] { SendProgression("fail", "onlick Fail"); });
    if (m_Btn_EventRestart) m_Btn_EventRestart->addListener([this] { SendProgression("restart", "onlick ReStart"); });
    // Made persistent with the panels' root already; hidden until shown.
    gameObject().setActive(false);
}

void SettingCanvas::update() {
    // Written only when the number changes: no text is built in a steady frame.
    const int level = MatchPorts::get().Run().level().Value();
    // m_shownLevel starts at INT32_MIN, which no real level equals, so the first update writes the
    // text. Without a text widget nothing is remembered either.
    if (level == m_shownLevel || !m_Txt_Level) return;
    m_shownLevel = level;
    m_Txt_Level->setText(std::to_string(level));
}

void SettingCanvas::OnEnter() {
    // 1. A console already in the scenes (made at launch for "ShowDebug") is the one to switch.
    if (!m_debugConsole)
        if (auto* console = engine::SceneManager::get().findObjectOfType<engine::LogConsole>())
            m_debugConsole = engine::Ref<engine::GameObject>(&console->gameObject());
    // 2.-4. What the controls show.
    if (m_Input_Lv) m_Input_Lv->setText(std::to_string(MatchPorts::get().Run().level().Value()));
    // The toggle shows the stored value, and only 1 counts as on.
    if (engine::Toggle* ads = tog_ad.get()) ads->setIsOn(GameData::GetAds() == 1);
    if (m_Txt_AB) m_Txt_AB->setText(GroupName(true));
    ShowBannerTexts();
    // Tested before the activation below: entering a canvas that is already open refreshes its
    // controls but writes no second "open" record.
    if (!gameObject().activeSelf()) Overlays::Record("open", UIPanelType::SettingCanvas);
    gameObject().setActive(true);
}

void SettingCanvas::OnExit() {
    // Leaving a hidden canvas does nothing, so a "close" record is written only when the canvas
    // really was open.
    if (!gameObject().activeSelf()) return;
    gameObject().setActive(false);
    Overlays::Record("close", UIPanelType::SettingCanvas);
}

void SettingCanvas::JumpTo(int level) {
    if (!MatchPorts::get().Run().rules.IsPlayable(level)) {
        // A level with no scene would end the run on a failed load and stay saved.
        engine::log::warning("debug canvas: level " + std::to_string(level) +
                             " is no level the game plays; nothing is done");
        // Puts the current level back in the box, so that a refused number does not stand there as
        // if it were being played.
        if (m_Input_Lv) m_Input_Lv->setText(std::to_string(MatchPorts::get().Run().level().Value()));
        return;
    }
    // Matters for ChangeLevel, whose target was never typed: stepping from 7 to 8 must show 8 in
    // the box as well.
    if (m_Input_Lv) m_Input_Lv->setText(std::to_string(level));
    LevelFlow::JumpTo(level);
}

void SettingCanvas::ChangeLevel(int step) {
    RunContext& run = MatchPorts::get().Run();
    const int level = run.level().Value();
    // 1001 is the top: a step past it does nothing; so does one below level 1.
    if (step > 0 && level > kTopLevel) return;
    // One up or down; where that is no level the game plays (around the extra level -10, or
    // below level 1) the step follows the game's order instead, or does nothing.
    const LevelRules& rules = run.rules;
    // Saturating keeps a step at the edge of the int range from overflowing, which would be
    // undefined for a signed number.
    std::optional<int> to = SaturatingAdd(level, step);
    // Next is wrapped because both branches must yield an optional: Previous may have no answer,
    // and the step then ends on the next line. From 12, a step up takes 13 if that is playable and
    // otherwise whatever Next(12) names.
    if (!rules.IsPlayable(*to)) to = step > 0 ? std::optional<int>(rules.Next(level)) : rules.Previous(level);
    if (!to || !rules.IsPlayable(*to)) return;
    JumpTo(*to);
}

// The button gives the sign: with 50 in the box, m_Btn_ACoin sends -50 and m_Btn_BCoin sends 50. A
// negative entry turns this round, so -50 with sign -1 sends 50. The product saturates because the
// lowest int has no positive counterpart. The amount is only broadcast; the total is left to the
// listeners.
void SettingCanvas::SendCoins(int sign) {
    // More than the player owns may go: the total then goes below zero.
    if (auto n = WholeNumber(m_Input_Coin, "coin amount"))
        Messenger::Broadcast<int>(ConstDefine::Listener::AddCoinValue, SaturatingMul(sign, *n));
}

void SettingCanvas::SwitchConsole() {
    engine::GameObject* console = m_debugConsole.get();
    // Holds for a console made below, which counts as shown without a setActive call; one that
    // already exists is flipped instead.
    bool shown = true;
    if (!console) {
        console =
            debugConsolePrefab.empty() ? nullptr : engine::SceneManager::get().instantiate(debugConsolePrefab.path);
        if (!console) {
            engine::log::warning("debug canvas: the log console template " + debugConsolePrefab.path + " did not load");
            // Leaves before the saved flag is written, so a template that fails to load does not
            // change the stored choice.
            return;
        }
        // Kept so that the next press flips this object instead of making a second console.
        m_debugConsole = engine::Ref<engine::GameObject>(console);
    } else {
        shown = !console->activeSelf();
        console->setActive(shown);
    }
    GameData::SetShowDebug(shown ? 1 : 0);
}

void SettingCanvas::SwitchBanner() {
    // The old state is read before the flip and decides the call. The flag records what was last
    // asked of the ads port, not whether a banner really appeared.
    const bool wasShown = isShowBanner;
    isShowBanner = !isShowBanner;
    if (wasShown) {
        MatchPorts::get().Ads().HideBanner();
        engine::log::info("HideBanner");
    } else {
        MatchPorts::get().Ads().ShowBanner();
        engine::log::info("ShowBanner");
    }
    ShowBannerTexts();
}

// Both texts name the present state, not what the next press will do. OnEnter calls this too,
// since the test flag lives in the run context and not in the canvas.
void SettingCanvas::ShowBannerTexts() {
    if (m_Txt_banner) m_Txt_banner->setText(isShowBanner ? "ShowBanner" : "HideBanner");
    if (m_Txt_TestBanner) m_Txt_TestBanner->setText(MatchPorts::get().Run().isTestBanner ? "On" : "Off");
}

// The status goes to the analytics kit and the line only to the log. The level is read at the time
// of the press, so level 7 is sent as "Level7" under "World01".
void SettingCanvas::SendProgression(const char* status, const char* line) {
    const std::string level = "Level" + std::to_string(MatchPorts::get().Run().level().Value());
    engine::Kits::get().analytics().progressionEvent(status, "World01", level);
    engine::log::info(line);
}
