// The panels as laid out on a portrait phone (1080 x 1920), checked from their widgets'
// rectangles: every label fits its box with the font the game draws in (at its longest value
// for the labels the game fills in), and the win screen gives the 3D close-up, the skin
// progress and the multiplier dial each a place of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Batch2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "support/GameFixture.h"
#include "ui/HintSlot.h"
#include "ui/WorldLabel.h"

namespace {
using engine::Rect;

constexpr int kW = 1080, kH = 1920;

class PanelLayoutTest : public GameFixture {
protected:
    engine::GameObject* Make(const std::string& path) {
        engine::GameObject* o = engine::SceneManager::get().instantiate(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    static Rect ScreenRect(const engine::GameObject& o) { return engine::UiRenderer::screenRect(o, kW, kH); }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    }
    static Rect Union(const Rect& a, const Rect& b) {
        const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
        return {x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y};
    }
    /// The rectangle of the object and everything below it that draws.
    static Rect Extent(const engine::GameObject& o) {
        Rect r = ScreenRect(o);
        for (const engine::Transform* c : o.transform().children()) r = Union(r, Extent(c->gameObject()));
        return r;
    }
    /// The extents of the named parts of `panel`, in their order (empty where one is missing).
    static std::vector<Rect> Parts(const engine::GameObject& panel, const std::vector<const char*>& names) {
        std::vector<Rect> rects;
        for (const char* name : names) {
            const engine::Transform* t = panel.transform().find(name);
            EXPECT_NE(t, nullptr) << name;
            rects.push_back(t ? Extent(t->gameObject()) : Rect{});
        }
        return rects;
    }
    /// No two of the parts share any of the screen.
    static void ExpectApart(const std::vector<const char*>& names, const std::vector<Rect>& rects) {
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << names[i] << " and " << names[j];
    }
    engine::Batch2D m_font;  // the game's font and its measuring, no drawing
};

// The labels the game fills in, at their longest.
const std::pair<const char*, const char*> kFilledIn[] = {
    {"m_Txt_CoinValue", "9999999"}, {"m_Txt_coin", "9999999"},
    {"m_Txt_Money", "250"},         {"m_Txt_SkinProgress", "NEW SKIN :100%"},
    {"m_Txt_timeValue", "00:00"},   {"m_Txt_Countdown", "5"},
    {"m_Txt_TestValue", "99"},      {"m_Img_PropNameLabel", "Pepper"},
};

TEST_F(PanelLayoutTest, EveryLabelOfEveryPanelFitsItsBox) {
    const engine::TextMeasure measure = [this](std::string_view t, float px) { return m_font.measure(t, px); };
    int checked = 0;
    for (const std::string& path : engine::Resources::list("UIPanel")) {
        engine::GameObject* panel = Make(path);
        if (!panel) continue;
        std::vector<engine::Text*> texts;
        panel->getComponentsInChildren(texts, true);
        for (engine::Text* t : texts) {
            for (const auto& [name, value] : kFilledIn)
                if (t->gameObject().name() == name) t->setText(value);
            if (t->text().empty()) continue;
            const Rect box = ScreenRect(t->gameObject());
            const engine::FittedText f = t->fitted(box.width, box.height, static_cast<float>(t->fontSize()), measure);
            EXPECT_TRUE(f.fits) << path << " " << t->gameObject().name() << " \"" << t->text() << "\" needs "
                                << f.extent.x << " x " << f.extent.y << " in " << box.width << " x " << box.height;
            EXPECT_GE(f.size, t->fontSize() * 0.5f) << path << " " << t->gameObject().name();
            ++checked;
        }
        engine::GameObject::destroy(panel);
        RunFrames(1);
    }
    EXPECT_GT(checked, 30);
}

TEST_F(PanelLayoutTest, TheWinScreenGivesTheCloseUpTheProgressAndTheDialEachItsOwnPlace) {
    engine::GameObject* panel = Make("UIPanel/WinPanel");
    ASSERT_NE(panel, nullptr);
    auto part = [&](const char* name) {
        const engine::Transform* t = panel->transform().find(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? Extent(t->gameObject()) : Rect{};
    };
    // The dial with its labels, and the needle swung to either end: a rectangle about its foot
    // as tall as the needle, twice as wide.
    const Rect needle = part("m_Img_needle");
    const float reach = std::max(needle.width, needle.height);
    const Rect dial = Union(part("Meter"), {needle.center().x - reach, needle.yMax() - reach, 2 * reach, reach});
    struct Part {
        const char* name;
        Rect rect;
    };
    const Part parts[] = {{"title", part("m_Img_youwin")},     {"close-up", part("CloseUp")},
                          {"skin progress", part("SkinCard")}, {"dial", dial},
                          {"video", part("m_Btn_Ads")},        {"replay", part("m_Btn_RePlay")},
                          {"next", part("m_Btn_Next")}};
    for (size_t i = 0; i < std::size(parts); ++i)
        for (size_t j = i + 1; j < std::size(parts); ++j)
            EXPECT_FALSE(Overlap(parts[i].rect, parts[j].rect)) << parts[i].name << " and " << parts[j].name;
    // The progress's own pieces stay on its card.
    const Rect card = part("SkinCard");
    for (const char* name : {"m_Img_Black", "m_Img_Jianying", "m_Txt_SkinProgress", "m_Img_NewSkin"}) {
        const Rect r = part(name);
        EXPECT_TRUE(r.x >= card.x && r.xMax() <= card.xMax() && r.y >= card.y && r.yMax() <= card.yMax()) << name;
    }
    // No label of the dial is under the needle wherever it points: they stand beyond its tip.
    const engine::Vec2 foot{needle.center().x, needle.yMax() - needle.height * 0.1f};
    for (const engine::Transform* c : panel->transform().find("Meter")->children()) {
        const Rect r = ScreenRect(c->gameObject());
        const float dx = std::max({r.x - foot.x, 0.0f, foot.x - r.xMax()});
        const float dy = std::max({r.y - foot.y, 0.0f, foot.y - r.yMax()});
        EXPECT_GT(dx * dx + dy * dy, needle.height * needle.height) << c->gameObject().name();
    }
}

TEST_F(PanelLayoutTest, TheFlipHintHasAPlaceOfItsOwnBesideTheLevelsHints) {
    // The flip hint comes in play, while a level's guide hint may still be up (level 3 keeps
    // its warning for the whole match): the two must not share the screen's space.
    engine::GameObject* game = Make("UIPanel/GamePanel");
    engine::GameObject* guide = Make("UIPanel/GuidePanel");
    ASSERT_TRUE(game && guide);
    const engine::Transform* flip = game->transform().find("m_Img_FlipHint");
    ASSERT_NE(flip, nullptr);
    const Rect flipRect = Extent(flip->gameObject());
    int hints = 0;
    for (const engine::Transform* c : guide->transform().children()) {
        EXPECT_FALSE(Overlap(flipRect, Extent(c->gameObject()))) << c->gameObject().name();
        ++hints;
    }
    EXPECT_GT(hints, 3);
}

TEST_F(PanelLayoutTest, TheHudsTopRowsGiveEachPieceItsOwnPlaceAboveTheNameTags) {
    // A duel shows them all: the coins, the countdown, the snake row, the live snake counter and
    // the gear before Play, the last seconds' warning and its button near the end; the name tags
    // over the characters keep below them.
    engine::GameObject* game = Make("UIPanel/GamePanel");
    ASSERT_NE(game, nullptr);
    const float tagsTop = WorldLabel{}.topBand * kH;
    const std::vector<const char*> names = {"m_Btn_CoinImage", "m_Img_timeView", "m_HGroup_PlayerGroup",
                                            "m_Rect_Test",     "m_Btn_Setting",  "m_Txt_TimeRunOut",
                                            "m_Btn_AddTime"};
    std::vector<Rect> rects = Parts(*game, names);
    // The coin's icon and its value are one piece.
    rects[0] = Union(rects[0], Parts(*game, {"m_Txt_CoinValue"})[0]);
    for (size_t i = 0; i < rects.size(); ++i)
        EXPECT_LE(rects[i].yMax(), tagsTop + 0.5f) << names[i] << " reaches into the name tags' band";
    ExpectApart(names, rects);
}

TEST_F(PanelLayoutTest, TheReviveOfferLeavesTheMiddleOfTheScreenToTheCharacter) {
    // The failure's close-up frames the character at the screen's middle: the countdown ring,
    // the offer and its decline stand below it, each in its own place.
    engine::GameObject* panel = Make("UIPanel/LosePanel");
    ASSERT_NE(panel, nullptr);
    const std::vector<const char*> names = {"m_Img_lose", "m_Img_Countdown", "m_Btn_Revive", "m_Btn_no"};
    const std::vector<Rect> rects = Parts(*panel, names);
    EXPECT_GE(rects[1].y, kH * 0.5f) << "the ring over the character";
    ExpectApart(names, rects);
}

TEST_F(PanelLayoutTest, ThePausePanelStandsBetweenTheHintBands) {
    // A pause may come while a hint bubble is up, in either band: the panel's title and buttons
    // keep out of both, so no text lies over the bubble's.
    engine::GameObject* panel = Make("UIPanel/PausePanel");
    ASSERT_NE(panel, nullptr);
    const Rect upper{0, (1 - HintSlot::kUpperMax) * kH, static_cast<float>(kW),
                     (HintSlot::kUpperMax - HintSlot::kUpperMin) * kH};
    const Rect lower{0, (1 - HintSlot::kLowerMax) * kH, static_cast<float>(kW),
                     (HintSlot::kLowerMax - HintSlot::kLowerMin) * kH};
    const std::vector<const char*> names = {"m_Img_pause", "m_Btn_Resume", "m_Btn_Setting", "m_Btn_Home"};
    const std::vector<Rect> rects = Parts(*panel, names);
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FALSE(Overlap(rects[i], upper)) << names[i] << " over the upper hint band";
        EXPECT_FALSE(Overlap(rects[i], lower)) << names[i] << " over the lower hint band";
    }
}

}  // namespace
