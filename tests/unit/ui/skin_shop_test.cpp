// The skin shop: the tiles of both sides, buying with coins, unlocking with videos, choosing,
// the showroom model behind the panel and the way back to the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "LevelBake.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/anim/Animator.h"
#include "engine/kits/AdTypes.h"
#include "engine/math/Mat4.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "match/GameData.h"
#include "match/RunContext.h"
#include "support/PanelFlowFixture.h"
#include "ui/SkinItem.h"
#include "ui/SkinPanel.h"

namespace {
using L = ConstDefine::Listener;
using State = SkinItem::State;

// Shared base of the shop suites. It reaches the shop by the taps a player makes, then reads
// tiles, model and banner from the panel and ownership from GameData, so a test can check the
// display and the stored state separately.
class SkinShopTest : public PanelFlowFixture {
protected:
    /// From level 4's start screen into the shop, as the Skin button does.
    void OpenShop() {
        // ASSERT macros work only in functions returning void, so these helpers hand nothing back
        // and the tests fetch the panel and its tiles through Shop() and Tile().
        OpenLevel(4);
        ASSERT_TRUE(TapControl("GamePanel/m_Btn_Skin"));
        RunFrames(2);
        ASSERT_EQ(Scene(), "GetNewSkin");
        ASSERT_EQ(Top(), "SkinPanel");
    }
    void OpenShopWithTiles() {
        OpenShop();
        // Tiles are made at most one a frame and there are eight in all, so ten more frames cover
        // them; tilesBuilt() confirms it before a test indexes the lists.
        RunFrames(10);
        ASSERT_TRUE(Shop()->tilesBuilt());
    }
    SkinPanel* Shop() { return Panel<SkinPanel>("SkinPanel"); }
    // The list index is taken as the skin id, so this relies on the panel making each side's tiles
    // in id order. An id beyond the tiles made so far gives nullptr, which can happen while the
    // tiles are still being built.
    SkinItem* Tile(ChildOrSnack side, int id) {
        const auto& list = side == ChildOrSnack::Child ? Shop()->kidItems() : Shop()->snackItems();
        return static_cast<size_t>(id) < list.size() ? list[static_cast<size_t>(id)] : nullptr;
    }
    static bool Owned(ChildOrSnack side, int id) { return GameData::GetHasSkinId(side, id) == 1; }
    // The banner's height in anchored canvas units, the same units as SkinPanel::kNotEnoughFrom,
    // which is where it rests out of sight.
    float BannerY() {
        return Widget("SkinPanel", "m_Trans_NotEnough")->getComponent<engine::RectTransform>()->anchoredPosition().y;
    }
};

TEST_F(SkinShopTest, WithNothingBoughtOnlyTheStartersAreOwnedAndTheChildStarterStandsInTheShowroom) {
    OpenShopWithTiles();
    EXPECT_FALSE(Run().canRunGame) << "the level does not run behind the shop";
    for (ChildOrSnack side : {ChildOrSnack::Child, ChildOrSnack::Snack}) {
        ASSERT_EQ((side == ChildOrSnack::Child ? Shop()->kidItems() : Shop()->snackItems()).size(), 4u);
        // Each side has its own chosen skin, so two tiles are in the Chose state at once, one for
        // the child and one for the snake.
        EXPECT_EQ(Tile(side, 0)->state(), State::Chose);
        EXPECT_TRUE(Tile(side, 0)->choseIcon->activeSelf());
        for (int id = 1; id < 4; ++id) {
            SCOPED_TRACE(id);
            EXPECT_EQ(Tile(side, id)->state(), State::Lock);
            EXPECT_FALSE(Tile(side, id)->choseIcon->activeSelf());
        }
    }
    // The locked look shows only its own badge: the price, or the video.
    EXPECT_TRUE(Tile(ChildOrSnack::Child, 1)->coinIcon->activeSelf());
    EXPECT_FALSE(Tile(ChildOrSnack::Child, 1)->adIcon->activeSelf());
    // Tiles are named by side and id, as in Child1 or Snack3; the taps in the other tests find
    // them by the same names.
    EXPECT_EQ(TextOf("SkinPanel", "m_SRect_Kid/Grid/Child1/CoinIcon/Price"), "300");
    EXPECT_TRUE(Tile(ChildOrSnack::Child, 2)->adIcon->activeSelf());
    EXPECT_FALSE(Tile(ChildOrSnack::Child, 2)->coinIcon->activeSelf());
    EXPECT_TRUE(Shop()->isShowingKid());
    EXPECT_TRUE(Widget("SkinPanel", "m_SRect_Kid")->activeSelf());
    EXPECT_FALSE(Widget("SkinPanel", "m_SRect_Snack")->activeSelf());
    engine::GameObject* model = Shop()->shownModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name(), "Child0");
    EXPECT_EQ(model->transform().position(), (engine::Vec3{0, 0.5f, 0}));
    // Both starters are chosen when their tiles are made, yet only the side on show may put a
    // model in the showroom, so the count is one and not two.
    EXPECT_EQ(Shop()->modelCount(), 1u) << "the snake starter's tile chose no model on the hidden side";
}

TEST_F(SkinShopTest, TilesAreMadeOneAFrameChildSideFirst) {
    OpenShop();
    // Counts both lists afresh at each call, because they grow while the loop runs.
    auto made = [this] { return Shop()->kidItems().size() + Shop()->snackItems().size(); };
    size_t before = made();
    // OpenShop() has already run two frames in the shop, so up to two tiles may exist here.
    EXPECT_LE(before, 2u);
    // Eight turns are enough even from zero tiles: at one a frame the last is made on the eighth.
    // Starting from two, the loop ends after six.
    for (int f = 0; f < 8 && !Shop()->tilesBuilt(); ++f) {
        RunFrames(1);
        EXPECT_LE(made(), before + 1) << "never two tiles in one frame";
        // The first snake tile is the moment to check the order: by then all four child tiles must
        // exist.
        if (!Shop()->snackItems().empty()) {
            EXPECT_EQ(Shop()->kidItems().size(), 4u) << "the child side first";
        }
        before = made();
    }
    EXPECT_TRUE(Shop()->tilesBuilt());
    EXPECT_EQ(made(), 8u);
}

// A balance on entering the shop and whether the 300-coin skin can be had with it. The cases sit
// on both sides of the price: 300 just buys it, 299 does not.
struct BuyCase {
    const char* name;
    int coins;
    bool bought;
};
class SkinShopBuyTest : public SkinShopTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(SkinShopBuyTest, ACoinSkinIsBoughtWithEnoughCoinsAndOtherwiseOnlyTheBannerSweeps) {
    const BuyCase c = GetParam();
    // Set before the shop opens, so that the panel starts out with this balance.
    GameData::SetCoin(c.coins);
    OpenShopWithTiles();
    // The sums below use 300 as a literal, so a changed price in the skin data fails here with a
    // clear cause instead of as a wrong balance later.
    ASSERT_EQ(Tile(ChildOrSnack::Child, 1)->skinInfo->CoinCost, 300);
    ASSERT_TRUE(TapControl("SkinPanel/Child1"));
    if (c.bought) {
        // With 450 coins 150 remain; with exactly 300 the balance comes to 0, which still counts
        // as enough.
        EXPECT_EQ(GameData::GetCoin(), c.coins - 300);
        EXPECT_TRUE(Owned(ChildOrSnack::Child, 1));
        EXPECT_EQ(GameData::GetChoseSkinId(ChildOrSnack::Child), 1) << "chosen at once";
        EXPECT_EQ(Tile(ChildOrSnack::Child, 1)->state(), State::Chose);
        EXPECT_EQ(Tile(ChildOrSnack::Child, 0)->state(), State::Noraml) << "the old choice is owned, not chosen";
        EXPECT_EQ(TextOf("SkinPanel", "m_Txt_coin"), std::to_string(c.coins - 300));
        EXPECT_EQ(Shop()->shownModel()->name(), "Child1");
        EXPECT_EQ(BusEvents(std::string(L::NotEnough)), 0);
    } else {
        // A refused purchase must leave all stored state alone: the coins, the ownership and the
        // chosen skin. Only the NotEnough event goes out, once for the one tap.
        EXPECT_EQ(GameData::GetCoin(), c.coins);
        EXPECT_FALSE(Owned(ChildOrSnack::Child, 1));
        EXPECT_EQ(GameData::GetChoseSkinId(ChildOrSnack::Child), 0);
        EXPECT_EQ(Tile(ChildOrSnack::Child, 1)->state(), State::Lock);
        EXPECT_EQ(BusEvents(std::string(L::NotEnough)), 1);
        // The banner sweeps up from the bottom over a second, then is out of sight again; a
        // second tap starts the sweep over.
        RunSeconds(0.5f);
        // Half a second into a sweep of one second the offset is about half its starting value;
        // the 40 units of slack allow for frame steps.
        EXPECT_NEAR(BannerY(), SkinPanel::kNotEnoughFrom / 2, 40.0f);
        ASSERT_TRUE(TapControl("SkinPanel/Child1"));
        // The banner was halfway up before this tap, so finding it exactly at its start shows that
        // the sweep was restarted and not left to run on.
        EXPECT_FLOAT_EQ(BannerY(), SkinPanel::kNotEnoughFrom);
        // Slightly longer than the whole sweep, so the banner must have gone back to its resting
        // place by itself.
        RunSeconds(1.1f);
        EXPECT_FLOAT_EQ(BannerY(), SkinPanel::kNotEnoughFrom);
    }
}

INSTANTIATE_TEST_SUITE_P(Coins, SkinShopBuyTest,
                         ::testing::Values(BuyCase{"exactly", 300, true}, BuyCase{"more", 450, true},
                                           BuyCase{"one short", 299, false}, BuyCase{"none", 0, false}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a
                             // parameter's name, so the spaces are replaced: "one short" becomes
                             // "one_short".
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

struct VideoCase {
    const char* name;
    engine::RewardedVideoMode mode;
    int counted;  ///< videos counted after two taps
};
class SkinShopVideoTest : public SkinShopTest, public ::testing::WithParamInterface<VideoCase> {};

// Taps a two-video skin twice under each ad mode. Only a video that pays may raise the count, and
// the second paid one both unlocks the skin and chooses it.
TEST_P(SkinShopVideoTest, AVideoSkinCountsOnlyVideosThatPay) {
    const VideoCase c = GetParam();
    engine::AdTestModes modes;
    modes.rewardedVideo = c.mode;
    // The mode is set on the shared ad kit before the shop opens, so both taps below meet the same
    // behaviour.
    engine::Kits::get().ads().setTestModes(modes);
    OpenShopWithTiles();
    SkinItem* explorer = Tile(ChildOrSnack::Child, 2);
    ASSERT_EQ(explorer->skinInfo->getWay, GetWay::WatchAd);
    // The steps below are written for a skin that needs two videos; with another number the check
    // after the first tap would no longer mean "halfway".
    ASSERT_EQ(explorer->skinInfo->LookAdCount, 2);
    ASSERT_TRUE(TapControl("SkinPanel/Child2"));
    // The reward comes when the video ends, not at the tap, so the count is read only after a
    // video's full length.
    RunSeconds(kVideoSeconds);
    // `counted` is the total after both taps. The paying case, with 2, must therefore stand at 1
    // here, and the cases with 0 must still stand at 0.
    EXPECT_EQ(explorer->hasLookAd(), c.counted > 0 ? 1 : 0);
    EXPECT_EQ(explorer->state(), State::Lock) << "one video of two shows nothing new";
    EXPECT_FALSE(Owned(ChildOrSnack::Child, 2));
    ASSERT_TRUE(TapControl("SkinPanel/Child2"));
    RunSeconds(kVideoSeconds);
    EXPECT_EQ(Owned(ChildOrSnack::Child, 2), c.counted == 2);
    EXPECT_EQ(explorer->state(), c.counted == 2 ? State::Chose : State::Lock);
    EXPECT_EQ(GameData::GetChoseSkinId(ChildOrSnack::Child), c.counted == 2 ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Videos, SkinShopVideoTest,
                         ::testing::Values(VideoCase{"Pays", engine::RewardedVideoMode::Ready, 2},
                                           VideoCase{"NotReady", engine::RewardedVideoMode::NotReady, 0},
                                           VideoCase{"Fails", engine::RewardedVideoMode::Fail, 0},
                                           VideoCase{"PaysNothing", engine::RewardedVideoMode::NoReward, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinShopTest, AnOwnedTileIsChosenAtOnceAndTheChosenOneIgnoresTaps) {
    // Ownership is given before the shop opens, so the tile is made as an owned one and a tap
    // chooses it without coins or videos.
    GameData::SetHasSkinId(ChildOrSnack::Snack, 3, 1);
    OpenShopWithTiles();
    ASSERT_FALSE(CanTap("SkinPanel/Snack0")) << "the snake side is not on show";
    ASSERT_TRUE(TapControl("SkinPanel/m_Btn_snack"));
    // Taken as a starting count, since choices may already have been announced while the shop
    // opened and the tab changed; the check needs only that the next tap adds none.
    const int events = BusEvents(std::string(L::ChoseSkinItem));
    ASSERT_TRUE(TapControl("SkinPanel/Snack0"));
    EXPECT_EQ(BusEvents(std::string(L::ChoseSkinItem)), events) << "the chosen tile does nothing";
    ASSERT_TRUE(TapControl("SkinPanel/Snack3"));
    EXPECT_EQ(GameData::GetChoseSkinId(ChildOrSnack::Snack), 3);
    EXPECT_EQ(Tile(ChildOrSnack::Snack, 0)->state(), State::Noraml);
    EXPECT_EQ(Shop()->shownModel()->name(), "Snack3");
    // A snake lies at a child's middle height, turned to show its length and grown to a child's
    // size.
    const engine::Transform& snake = Shop()->shownModel()->transform();
    // 0.5 is the height at which the child model stands in this showroom, and the snake is raised
    // 0.55 above that.
    EXPECT_FLOAT_EQ(snake.position().y, 0.5f + 0.55f);
    // The absolute value accepts a snake facing left or right; what matters is that its length
    // runs across the view.
    EXPECT_GT(std::fabs(snake.forward().x), 0.5f) << "sideways";
    EXPECT_GT(snake.localScale().x, 1.2f);
}

TEST_F(SkinShopTest, EachModelIsMadeOnceAVisitAndTheNextVisitStartsWithNone) {
    OpenShopWithTiles();
    for (const char* tab : {"SkinPanel/m_Btn_snack", "SkinPanel/m_Btn_kid", "SkinPanel/m_Btn_snack"})
        ASSERT_TRUE(TapControl(tab));
    // Three tab changes show the snake, the child and the snake again. The second showing of the
    // snake must reuse its first model, so the count is two, one for each side.
    EXPECT_EQ(Shop()->modelCount(), 2u);
    EXPECT_EQ(Shop()->shownModel()->name(), "Snack0");
    ASSERT_TRUE(TapControl("SkinPanel/m_Btn_Return"));
    RunFrames(2);
    EXPECT_EQ(Scene(), "level4");
    EXPECT_EQ(Top(), "GamePanel");
    EXPECT_TRUE(Run().canRunGame);
    EXPECT_EQ(Run().sceneType, SceneType::Level);
    // The panel can still be found after the way back to the level, but it must hold no models
    // from the visit that ended.
    EXPECT_EQ(Shop()->modelCount(), 0u);
    ASSERT_TRUE(TapControl("GamePanel/m_Btn_Skin"));
    RunFrames(2);
    ASSERT_EQ(Top(), "SkinPanel");
    EXPECT_TRUE(Shop()->isShowingKid()) << "each visit opens on the child side";
    // One and not three: the count starts again with the new visit, and the snake tab that was
    // open on leaving is not remembered.
    EXPECT_EQ(Shop()->modelCount(), 1u);
    EXPECT_EQ(Shop()->shownModel()->name(), "Child0");
}

TEST_F(SkinShopTest, ASkinWonElsewhereBecomesItsSidesChosenTile) {
    OpenShopWithTiles();
    // The skin is saved first and announced second, so whoever hears the event finds it already
    // stored. No tile is tapped and no frame is run before the checks, so the tiles must change
    // while the event is being delivered.
    SkinManager::Instance()->SaveNewSkin(0, 3, true);
    Messenger::Broadcast<SkinInfo*>(L::GetNewSkin, SkinManager::Instance()->allChildSkinInfo[3]);
    EXPECT_EQ(Tile(ChildOrSnack::Child, 3)->state(), State::Chose);
    EXPECT_EQ(Tile(ChildOrSnack::Child, 0)->state(), State::Noraml);
}

// The shown model as it is drawn (a skin in its animator's pose), as it lands on a screen of
// `width` x `height`: the box round every vertex (y down).
struct OnScreen {
    // The box starts inside out, so the first point sets all four edges. If no point lands on the
    // screen, top stays greater than bottom, which the caller tests for.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};
// Repeats the renderer's work on the CPU: it finds each mesh's pose, blends the skinned vertices,
// places them in the world and projects them with `cam`. The size is passed in, so one pose can be
// measured for several screens.
OnScreen ModelOnScreen(engine::GameObject& model, const engine::Camera& cam, float width, float height) {
    OnScreen box;
    auto add = [&](const engine::Vec3& world) {
        engine::Vec2 px;
        // A point the camera cannot project is left out of the box and does not distort it.
        if (!cam.worldToScreen(world, width, height, px)) return;
        box.left = std::min(box.left, px.x), box.right = std::max(box.right, px.x);
        box.top = std::min(box.top, px.y), box.bottom = std::max(box.bottom, px.y);
    };
    auto placement = [](const engine::Transform& t) {
        return engine::Mat4::trs(t.position(), t.rotation(), t.lossyScale());
    };
    std::vector<engine::MeshRenderer*> meshes;
    model.getComponentsInChildren(meshes, false);
    for (engine::MeshRenderer* m : meshes) {
        const std::shared_ptr<const engine::ModelAsset>& asset = m->modelAsset();
        if (!asset) continue;
        // A skin is posed by the animator above it, as the renderer draws it.
        const engine::Animator* animator = nullptr;
        // The search starts at the mesh's own object and climbs through its parents, stopping at
        // the nearest animator or, with none found, at the root.
        for (const engine::Transform* t = &m->transform(); t && !animator; t = t->parent())
            animator = t->gameObject().getComponent<engine::Animator>();
        const engine::Mat4* pose = m->skinned && animator ? animator->poseMatrices() : nullptr;
        std::vector<engine::Mat4> joints;
        if (pose)
            for (size_t j = 0; j < asset->skin.joints.size(); ++j) {
                // The skin counts joints by the nodes of its own asset, but the pose array follows
                // the nodes of the animator's model. The two orders may differ, so a joint is
                // matched by node name.
                const int node =
                    animator->poseModel()->findNode(asset->nodes[static_cast<size_t>(asset->skin.joints[j])].name);
                // The inverse bind matrix takes a vertex from the model's rest shape into the
                // joint's space, and the pose matrix takes it out again at the joint's present
                // place. A joint without a match still adds an entry, so that later indices stay
                // in line with the vertex data.
                joints.push_back(node >= 0 ? pose[node] * asset->skin.inverseBind[j] : engine::Mat4{});
            }
        // Joint matrices already carry the vertices into the animator's space, so a posed mesh is
        // placed by the animator's transform; a mesh without a pose uses its own.
        const engine::Mat4 placed = placement(pose ? animator->transform() : m->transform());
        for (const engine::ModelMesh& mesh : asset->meshes)
            for (const engine::ModelVertex& v : mesh.vertices) {
                const engine::Vec3 at{v.pos[0], v.pos[1], v.pos[2]};
                engine::Vec3 posed = at;
                if (mesh.skinned && !joints.empty()) {
                    posed = {};
                    // Up to four joints pull on a vertex, with weights stored as bytes where 255
                    // is the whole. Weights of 204 and 51 give 0.8 of one joint's result plus 0.2
                    // of the other's.
                    for (int k = 0; k < 4; ++k)
                        if (v.weights[k] > 0 && v.joints[k] < joints.size())
                            posed = posed + joints[v.joints[k]].point(at) * (static_cast<float>(v.weights[k]) / 255.0f);
                }
                add(placed.point(posed));
            }
    }
    return box;
}

struct ShownSkin {
    ChildOrSnack side;
    int id;
};
// Runs the shop with the real baked showroom and the built models, because the framing checks
// depend on the true camera and the true shapes.
class ShowroomCameraTest : public SkinShopTest {
protected:
    void SetUp() override {
        // The showroom as the game bakes it, its camera and all, in place of the fixture's bare
        // one; baked before the fixture's run, as the baker runs one of its own.
        if (s_showroom.empty()) {
            const levelbake::BakeResult baked =
                levelbake::bakeFile(SH_SOURCE_DIR "/content/levels/GetNewSkin.json", levelbake::CheckOptions{});
            // A failed bake stops the set-up before the text is stored, so s_showroom stays empty
            // and the next test tries again.
            ASSERT_EQ(baked.error, "");
            s_showroom = baked.scene.dump();
        }
        SkinShopTest::SetUp();
        // The build's resources: the models the generator made, which the source tree lacks.
        engine::Resources::setRoot(SH_BIN_DIR "/Resources");
        std::vector<engine::BundleEntry> entries;
        // Makes level-10 and level1 to level37, passing over the numbers from -9 to 0.
        for (int n = -10; n <= 37; ++n)
            if (n >= 1 || n == -10) {
                const std::string name = "level" + std::to_string(n), text = SceneFor(name).dump();
                entries.push_back({name, {text.begin(), text.end()}});
            }
        // Only the showroom is the real bake; the levels beside it come from the fixture's
        // SceneFor().
        entries.push_back({"GetNewSkin", {s_showroom.begin(), s_showroom.end()}});
        BundleManager::AddBundle("level.scene", std::make_shared<AssetBundleInfos>(std::make_shared<AssetBundle>(
                                                    AssetBundle{"level.scene", engine::Bundle(std::move(entries))})));
    }
    // Static because GoogleTest makes a new fixture object for each test; the baked text is kept
    // between them and the bake is not repeated.
    static inline std::string s_showroom;
};
class SkinShopFramingTest : public ShowroomCameraTest, public ::testing::WithParamInterface<ShownSkin> {};

// The start screen's opening view comes a moment after the level opens: a shop opened sooner
// keeps its own camera's framing.
TEST_F(ShowroomCameraTest, AShopOpenedAtOnceKeepsItsCamerasView) {
    OpenShop();
    // Gives a view that arrives late time to show itself; checking straight after opening would
    // miss a change made a moment later.
    RunSeconds(1.5f);
    const engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f) << "the showroom's own field of view";
    EXPECT_FLOAT_EQ(cam->fitAspect, 9.0f / 16.0f);
}

// A taller screen than the panel's 9:16 (a phone's 9:19.5) shows more floor and sky round the
// model, never a bigger model under the top bar or the tabs.
TEST_P(SkinShopFramingTest, TheModelStandsBetweenTheTopBarAndTheShelfAtEveryPortraitShape) {
    const ShownSkin s = GetParam();
    // Both owned and chosen before the level opens, so the shop shows this skin by itself and no
    // tile needs a tap.
    GameData::SetHasSkinId(s.side, s.id, 1);
    GameData::SetChoseSkinId(s.side, s.id);
    // From the start screen a player has looked at (its opening view set), into the shop.
    OpenLevel(4);
    RunSeconds(GamePanel::kPlayAfter);
    ASSERT_TRUE(TapControl("GamePanel/m_Btn_Skin"));
    RunFrames(12);
    ASSERT_EQ(Top(), "SkinPanel");
    if (s.side == ChildOrSnack::Snack) {
        // The shop opens on the child side, so a snake comes into the showroom only after its tab
        // is tapped.
        ASSERT_TRUE(TapControl("SkinPanel/m_Btn_snack"));
    }
    RunFrames(2);
    engine::GameObject* model = Shop()->shownModel();
    ASSERT_NE(model, nullptr);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    // 720x1280 is exactly 9:16, the next two are taller phones, and the last is a wide screen. No
    // frame runs between them, so the pose stays the same and only the projection and the panel's
    // layout change.
    for (const auto& [w, h] :
         {std::pair{720, 1280}, std::pair{1170, 2532}, std::pair{1080, 2400}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
        const OnScreen box = ModelOnScreen(*model, *cam, fw, fh);
        ASSERT_LT(box.top, box.bottom) << "the model is in view";
        // Screen y grows downwards, so the bar's yMax is its lower edge and the shelf's y is its
        // upper edge; the band for the model lies between them.
        const engine::Rect bar = engine::UiRenderer::screenRect(*Widget("SkinPanel", "TopBar"), w, h);
        const engine::Rect shelf = engine::UiRenderer::screenRect(*Widget("SkinPanel", "Shelf"), w, h);
        EXPECT_GT(box.top, bar.yMax()) << "clear of the top bar";
        EXPECT_LT(box.bottom, shelf.y) << "standing on the shelf, at most behind the tabs";
        // The model's lowest point must be in the lower half of the band. With the bar ending at
        // 100 and the shelf starting at 900, it has to lie between 500 and 900.
        EXPECT_GT(box.bottom, bar.yMax() + 0.5f * (shelf.y - bar.yMax())) << "down in the band, not floating";
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinShopFramingTest,
                         ::testing::Values(ShownSkin{ChildOrSnack::Child, 0}, ShownSkin{ChildOrSnack::Child, 2},
                                           ShownSkin{ChildOrSnack::Child, 3}, ShownSkin{ChildOrSnack::Snack, 0}));

}  // namespace
