// The renderer on a real GLES 3.0 context: SDL's offscreen driver (EGL on llvmpipe) unless
// SDL_VIDEODRIVER says otherwise. Without a context every test here is skipped.
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "engine/app/Application.h"
#include "engine/app/EngineComponents.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/GraphicsWindow.h"
#include "engine/render/Highlighter.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelAsset.h"
#include "engine/render/Png.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/ScreenMaterial.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace {
using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::MeshFilter;
using engine::MeshRenderer;
using engine::PrimitiveKind;
using engine::Renderer;
using engine::SceneManager;
using engine::Vec3;

constexpr int kW = 400, kH = 300;

struct Pixel {
    int r, g, b;
};

class RendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keeps a driver chosen from outside
        s_window = new engine::GraphicsWindow;
        std::string why;
        if (!s_window->open("render-test", kW, kH, false, why)) {
            s_skip = "no GL context: " + why;
            return;
        }
        if (!Renderer::get().init(why)) s_skip = "renderer: " + why;
    }
    static void TearDownTestSuite() {
        delete s_window;  // shuts the renderer down with the context
        s_window = nullptr;
    }

    void SetUp() override {
        if (!s_skip.empty()) GTEST_SKIP() << s_skip;
        engine::Application::resetEngineState();
        engine::registerEngineComponents(engine::ComponentRegistry::get());
        engine::registerRenderComponents(engine::ComponentRegistry::get());
        SceneManager::get().createActiveScene("render");
        m_oldRoot = engine::Resources::root();
        Renderer::get().setGlobalColor("_XRayColor", {0, 1, 1, 0.375f});
    }
    void TearDown() override {
        if (!s_skip.empty()) return;
        engine::Application::resetEngineState();
        engine::Resources::setRoot(m_oldRoot);
    }

    /// A camera at `pos` looking at `target`.
    Camera* MakeCamera(Vec3 pos, Vec3 target = {0, 0, 0}) {
        GameObject* o = SceneManager::get().createObject("Camera");
        o->transform().setPosition(pos);
        o->transform().setRotation(engine::Quat::lookRotation(target - pos));
        return o->addComponent<Camera>();
    }
    MeshRenderer* MakePart(const std::string& name, PrimitiveKind kind, Vec3 pos, Vec3 size, Color c) {
        GameObject* o = SceneManager::get().createObject(name);
        o->transform().setPosition(pos);
        auto* f = o->addComponent<MeshFilter>();
        f->kind = kind;
        f->size = size;
        auto* r = o->addComponent<MeshRenderer>();
        r->material().setColor("_DiffuseColor", c);
        return r;
    }
    /// Draws one frame and reads it back.
    void Frame(void (*ui)(engine::Batch2D&) = nullptr) {
        Renderer& rd = Renderer::get();
        rd.beginFrame(kW, kH);
        rd.drawScene();
        if (ui) ui(rd.ui());
        rd.endFrame();
        int w = 0, h = 0;
        ASSERT_TRUE(rd.readPixels(m_px, w, h));
        ASSERT_EQ(w, kW);
        ASSERT_EQ(h, kH);
    }
    Pixel At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * kW + x) * 4;
        return {m_px[i], m_px[i + 1], m_px[i + 2]};
    }
    static bool Near(Pixel p, Color c, int tol = 3) {
        return std::abs(p.r - static_cast<int>(c.r * 255 + 0.5f)) <= tol &&
               std::abs(p.g - static_cast<int>(c.g * 255 + 0.5f)) <= tol &&
               std::abs(p.b - static_cast<int>(c.b * 255 + 0.5f)) <= tol;
    }
    /// Pixels of row `y` that differ from the clear colour `c`.
    int Covered(int y, Color c) const {
        int n = 0;
        for (int x = 0; x < kW; ++x) n += !Near(At(x, y), c, 4);
        return n;
    }

    static inline engine::GraphicsWindow* s_window = nullptr;
    static inline std::string s_skip;
    std::vector<unsigned char> m_px;
    std::string m_oldRoot;
};

TEST_F(RendererTest, RedBoxInTheMiddleOnTheClearColour) {
    Camera* cam = MakeCamera({0, 0, -5});
    MakePart("Box", PrimitiveKind::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    Frame();
    Pixel c = At(kW / 2, kH / 2);
    EXPECT_GT(c.r, 150);
    EXPECT_LT(c.g, 40);
    EXPECT_LT(c.b, 40);
    EXPECT_TRUE(Near(At(2, 2), cam->clearColor));
    EXPECT_TRUE(Near(At(kW - 3, kH - 3), cam->clearColor));
    EXPECT_EQ(Renderer::get().stats().drawCalls, 1);
    EXPECT_EQ(Renderer::get().stats().triangles, 12);
}

TEST_F(RendererTest, LinkedProgramsAreKeptAndTakenBackAndAKeptOneThatDoesNotFitIsBuiltAgain) {
    const auto folder = std::filesystem::temp_directory_path() / ("sh-program-cache-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    auto& cache = engine::ProgramCache::get();
    auto reinit = [&] {
        Renderer::get().shutdown();
        cache.setFolder(folder.string());
        std::string why;
        ASSERT_TRUE(Renderer::get().init(why)) << why;
    };
    engine::log::setQuiet(true);
    reinit();  // the first launch builds them all and keeps them
    const int programs = cache.figures().stored;
    if (programs == 0) {
        cache.setFolder("");
        GTEST_SKIP() << "the driver offers no program binaries (its own shader cache switched off?)";
    }
    EXPECT_EQ(cache.figures().loaded, 0);
    reinit();  // the next takes them all back
    EXPECT_EQ(cache.figures().loaded, programs);
    EXPECT_EQ(cache.figures().stored, 0);

    // One cut short, one written by another driver, one of another source: each built and kept anew.
    auto rewrite = [&](const char* name, auto&& change) {
        const auto path = folder / (std::string(name) + ".bin");
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        ASSERT_GT(bytes.size(), 64u) << name;
        change(bytes);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    };
    rewrite("scene", [](std::string& b) { b.resize(b.size() / 2); });
    rewrite("ui", [](std::string& b) { b[b.size() - 1] = static_cast<char>(b[b.size() - 1] ^ 0x5a); });
    rewrite("model", [](std::string& b) { b[40] = static_cast<char>(b[40] ^ 0x01); });  // in the renderer's name
    rewrite("shadow", [](std::string& b) { b[8] = static_cast<char>(b[8] ^ 0x01); });   // in the source's key
    reinit();
    EXPECT_GE(cache.figures().refused, 3) << "a binary with a damaged body may still link";
    EXPECT_EQ(cache.figures().loaded + cache.figures().refused, programs);
    EXPECT_EQ(cache.figures().stored, cache.figures().refused);
    reinit();
    EXPECT_EQ(cache.figures().loaded, programs);

    // Programs taken back draw as built ones do.
    cache.setFolder("");
    Camera* cam = MakeCamera({0, 0, -5});
    MakePart("Box", PrimitiveKind::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    Frame();
    EXPECT_GT(At(kW / 2, kH / 2).r, 150);
    EXPECT_TRUE(Near(At(2, 2), cam->clearColor));
    std::filesystem::remove_all(folder);
    engine::log::setQuiet(false);
}

TEST_F(RendererTest, CameraLooksAlongItsForwardWithRightOnTheRight) {
    Camera* cam = MakeCamera({0, 0, -5});
    MakePart("Right", PrimitiveKind::Box, {1.5f, 0, 0}, {1, 1, 1}, {0, 1, 0, 1});
    MakePart("Up", PrimitiveKind::Box, {0, 1.2f, 0}, {0.6f, 0.6f, 0.6f}, {0, 0, 1, 1});
    MakePart("Behind", PrimitiveKind::Box, {0, 0, -10}, {3, 3, 3}, {1, 0, 0, 1});
    Frame();
    Pixel right = At(kW / 2 + 80, kH / 2), up = At(kW / 2, kH / 2 - 70);
    EXPECT_GT(right.g, 100);
    EXPECT_LT(right.r, 40);
    EXPECT_GT(up.b, 100);
    EXPECT_LT(up.r, 40);
    // The left half of the middle row is sky: the red box behind the camera is not seen.
    for (int x = 0; x < kW / 2 - 40; x += 7) EXPECT_TRUE(Near(At(x, kH / 2), cam->clearColor)) << x;
}

TEST_F(RendererTest, TransparentBoxBlendsOverWhatIsBehind) {
    Camera* cam = MakeCamera({0, 0, -5});
    MakePart("Red", PrimitiveKind::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    MakePart("Glass", PrimitiveKind::Box, {0.5f, 0, -1}, {1, 1, 0.2f}, {0, 0, 1, 0.5f});
    Frame();
    // Over the red box: both show.
    Pixel over = At(kW / 2 + 10, kH / 2);
    EXPECT_GT(over.r, 60);
    EXPECT_GT(over.b, 60);
    // Over the sky, to the right of the red box: between the sky and blue.
    Pixel sky = At(kW / 2 + 50, kH / 2);
    EXPECT_FALSE(Near(sky, cam->clearColor, 10));
    EXPECT_LT(sky.r, static_cast<int>(cam->clearColor.r * 255) - 20);
    // The red box alone stays red.
    EXPECT_GT(At(kW / 2 - 20, kH / 2).r, 150);
}

TEST_F(RendererTest, TransparentPartsDoNotHideWhatIsDrawnAfterThem) {
    // The near glass is listed first; drawn back to front, the far glass still shows through.
    MakeCamera({0, 0, -5});
    MakePart("Near", PrimitiveKind::Box, {0, 0, -1}, {2, 2, 0.1f}, {1, 1, 1, 0.3f});
    MakePart("Far", PrimitiveKind::Box, {0, 0, 1}, {2, 2, 0.1f}, {1, 0, 0, 0.8f});
    Frame();
    Pixel c = At(kW / 2, kH / 2);
    EXPECT_GT(c.r, c.g + 60);
}

TEST_F(RendererTest, OpaquePartsOfOneKindAreOneDraw) {
    MakeCamera({0, 3, -8});
    for (int i = 0; i < 10; ++i)
        MakePart("B" + std::to_string(i), PrimitiveKind::Box, {i - 4.5f, 0, 0}, {0.5f, 0.5f, 0.5f},
                 {0.2f, 0.6f, 0.2f, 1});
    for (int i = 0; i < 3; ++i)
        MakePart("S" + std::to_string(i), PrimitiveKind::Sphere, {i - 1.0f, 1, 0}, {0.5f, 0.5f, 0.5f},
                 {0.8f, 0.6f, 0.2f, 1});
    Frame();
    EXPECT_EQ(Renderer::get().stats().drawCalls, 2);
    // Round parts take the level of detail their size on screen asks for; boxes have one.
    const int tris = Renderer::get().stats().triangles;
    EXPECT_GE(tris,
              10 * 12 + 3 * engine::primitiveTriangleCount(PrimitiveKind::Sphere, engine::kPrimitiveLodCount - 1));
    EXPECT_LE(tris, 10 * 12 + 3 * engine::primitiveTriangleCount(PrimitiveKind::Sphere, 0));
}

TEST_F(RendererTest, RoundPartsTakeTheirDetailFromTheirSizeOnScreen) {
    MakeCamera({0, 0, -5});
    MeshRenderer* ball = MakePart("Ball", PrimitiveKind::Sphere, {0, 0, 0}, {2, 2, 2}, {0.8f, 0.6f, 0.2f, 1});
    Frame();
    EXPECT_EQ(Renderer::get().stats().triangles, engine::primitiveTriangleCount(PrimitiveKind::Sphere, 0));
    ball->transform().setPosition({0, 0, 60});  // ~5 px across
    Frame();
    EXPECT_EQ(Renderer::get().stats().triangles,
              engine::primitiveTriangleCount(PrimitiveKind::Sphere, engine::kPrimitiveLodCount - 1));
}

TEST_F(RendererTest, PartsOutsideTheViewAreNotDrawn) {
    MakeCamera({0, 0, -5});
    MakePart("Behind", PrimitiveKind::Box, {0, 0, -8}, {1, 1, 1}, {1, 0, 0, 1});
    MakePart("Left", PrimitiveKind::Sphere, {-12, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    MakePart("Above", PrimitiveKind::Capsule, {0, 9, 0}, {1, 1, 1}, {1, 0, 0, 1});
    MakePart("Far", PrimitiveKind::Box, {0, 0, 200}, {1, 1, 1}, {1, 0, 0, 1});  // past the far clip
    Frame();
    EXPECT_EQ(Renderer::get().stats().drawCalls, 0);
    MakePart("EdgeOn", PrimitiveKind::Box, {-3.5f, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});  // partly in view
    Frame();
    EXPECT_EQ(Renderer::get().stats().drawCalls, 1);
}

TEST_F(RendererTest, WithoutACameraOnlyClears) {
    MakePart("Box", PrimitiveKind::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    Frame();
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), Renderer::get().look().noCameraClear));
    EXPECT_EQ(Renderer::get().stats().drawCalls, 0);
}

TEST_F(RendererTest, InactiveAndDisabledRenderersAreNotDrawn) {
    Camera* cam = MakeCamera({0, 0, -5});
    MeshRenderer* a = MakePart("A", PrimitiveKind::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    MeshRenderer* b = MakePart("B", PrimitiveKind::Box, {1.5f, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    a->setEnabled(false);
    b->gameObject().setActive(false);
    Frame();
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), cam->clearColor));
    EXPECT_EQ(Renderer::get().stats().drawCalls, 0);
}

TEST_F(RendererTest, TheDirectionalLightComesFromDLight) {
    MakeCamera({0, 0, -5});
    MakePart("Box", PrimitiveKind::Box, {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    GameObject* light = SceneManager::get().createObject("DLight");
    light->transform().setRotation(engine::Quat::lookRotation({0, 0, -1}));  // from behind the box
    Frame();
    const int dark = At(kW / 2, kH / 2).r;
    light->transform().setRotation(engine::Quat::lookRotation({0, 0, 1}));  // from behind the camera
    Frame();
    const int lit = At(kW / 2, kH / 2).r;
    EXPECT_GT(lit, dark + 100);
    // Ambient only: a wall faces the horizon, halfway between the sky's light and the ground's.
    const auto& look = Renderer::get().look();
    EXPECT_NEAR(dark, (look.sky.r + look.ground.r) * 0.5f * 255, 3);
}

TEST_F(RendererTest, SkinnedPartsWidenWithBlendShapeZero) {
    Camera* cam = MakeCamera({0, 0, -5});
    MeshRenderer* r = MakePart("Body", PrimitiveKind::Capsule, {0, 0, 0}, {1, 2, 1}, {0.9f, 0.5f, 0.2f, 1});
    r->skinned = true;
    Frame();
    const int thin = Covered(kH / 2, cam->clearColor);
    r->setBlendShapeWeight(0, 100);
    Frame();
    const int fat = Covered(kH / 2, cam->clearColor);
    EXPECT_NEAR(static_cast<double>(fat) / thin, 1.35, 0.06);
    // The height is kept.
    int rows = 0;
    for (int y = 0; y < kH; ++y) rows += !Near(At(kW / 2, y), cam->clearColor, 4);
    EXPECT_GT(rows, 100);
}

TEST_F(RendererTest, CapsuleKeepsRoundCapsWhenStretched) {
    Camera* cam = MakeCamera({0, 0, -6});
    MakePart("Pill", PrimitiveKind::Capsule, {0, 0, 0}, {1, 3, 1}, {0.3f, 0.3f, 0.9f, 1});
    Frame();
    // A round cap: a circle as wide as the middle. A squashed one (the unit sphere's end
    // stretched three times) would be about 0.4 of the width a quarter radius down, and 0.75
    // of it one radius down.
    int topRow = kH;
    for (int y = 0; y < kH; ++y)
        if (!Near(At(kW / 2, y), cam->clearColor, 4)) {
            topRow = y;
            break;
        }
    ASSERT_LT(topRow, kH / 2);
    const int middle = Covered(kH / 2, cam->clearColor);
    const float quarter = static_cast<float>(Covered(topRow + middle / 8, cam->clearColor)) / middle;
    const float radius = static_cast<float>(Covered(topRow + middle / 2, cam->clearColor)) / middle;
    EXPECT_NEAR(quarter, 0.66f, 0.1f);  // 2 * sqrt(1 - 0.75^2) / 2
    EXPECT_GT(radius, 0.9f);
}

TEST_F(RendererTest, XRayTintsOnlyTheHiddenParts) {
    Camera* cam = MakeCamera({0, 0, -5});
    MakePart("Wall", PrimitiveKind::Box, {-0.75f, 0, -1}, {1.5f, 3, 0.2f}, {0.5f, 0.5f, 0.5f, 1});
    MeshRenderer* snake = MakePart("Snake", PrimitiveKind::Box, {0, 0, 1}, {2.5f, 1, 1}, {1, 0, 0, 1});
    Frame();
    const Pixel wallPlain = At(kW / 2 - 30, kH / 2), seenPlain = At(kW / 2 + 30, kH / 2);
    Renderer::get().setXRayLayers(1u << 9);
    snake->gameObject().setLayer(9);
    Frame();
    const Pixel wallTinted = At(kW / 2 - 30, kH / 2), seen = At(kW / 2 + 30, kH / 2);
    EXPECT_GT(wallTinted.g, wallPlain.g + 20);  // cyan over the wall where the snake is behind it
    EXPECT_GT(wallTinted.b, wallPlain.b + 20);
    EXPECT_LT(wallTinted.r, wallPlain.r);
    EXPECT_EQ(seen.r, seenPlain.r);  // where the snake is in view it is drawn as it is
    EXPECT_EQ(seen.g, seenPlain.g);
    // Above the snake the wall stays plain.
    EXPECT_TRUE(Near(At(kW / 2 - 30, kH / 2 - 60), {wallPlain.r / 255.f, wallPlain.g / 255.f, wallPlain.b / 255.f}, 2));
    (void)cam;
}

TEST_F(RendererTest, XRayFollowsTheFlagTheGlobalColourAndTheCharacterScripts) {
    MakeCamera({0, 0, -5});
    MakePart("Wall", PrimitiveKind::Box, {0, 0, -1}, {3, 3, 0.2f}, {0.5f, 0.5f, 0.5f, 1});
    MeshRenderer* hidden = MakePart("Kid", PrimitiveKind::Sphere, {0, 0, 1}, {1, 1, 1}, {1, 0, 0, 1});
    Frame();
    const Pixel plain = At(kW / 2, kH / 2);
    hidden->xray = true;
    Renderer::get().setGlobalColor("_XRayColor", {1, 0, 1, 0.5f});
    Frame();
    const Pixel tinted = At(kW / 2, kH / 2);
    EXPECT_GT(tinted.r, plain.r + 40);
    EXPECT_LT(tinted.g, plain.g - 40);
    EXPECT_GT(tinted.b, plain.b + 40);
    EXPECT_EQ(Renderer::get().globalColor("_XRayColor"), (Color{1, 0, 1, 0.5f}));
    // The flag on an object above the part (a character's root) does the same.
    hidden->xray = false;
    GameObject* root = SceneManager::get().createObject("Character");
    hidden->transform().setParent(&root->transform());
    Frame();
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), {plain.r / 255.f, plain.g / 255.f, plain.b / 255.f}, 2));
    root->setXRay(true);
    Frame();
    EXPECT_GT(At(kW / 2, kH / 2).r, plain.r + 40);
}

TEST_F(RendererTest, HighlighterDrawsAnOutlineAroundTheObjectAndItsChildren) {
    Camera* cam = MakeCamera({0, 0, -1.5f});
    MeshRenderer* ball = MakePart("Ball", PrimitiveKind::Sphere, {0, 0, 0}, {1, 1, 1}, {0.2f, 0.2f, 0.8f, 1});
    GameObject* root = SceneManager::get().createObject("Furniture");
    ball->transform().setParent(&root->transform());
    // The silhouette's edge is ~92 px from the centre, the 6% larger hull's ~98 px.
    const int x = kW / 2 + 95, y = kH / 2;
    Frame();
    EXPECT_TRUE(Near(At(x, y), cam->clearColor));
    auto* glow = root->addComponent<engine::Highlighter>();
    glow->tween = false;
    glow->ConstantOn({1, 1, 0, 1});
    Frame();
    EXPECT_TRUE(Near(At(x, y), {1, 1, 0, 1}, 4)) << At(x, y).r << "," << At(x, y).g << "," << At(x, y).b;
    EXPECT_TRUE(Near(At(kW / 2 + 110, y), cam->clearColor));
    // Constant off and no flashing: no glow.
    glow->ConstantOff();
    Frame();
    EXPECT_TRUE(Near(At(x, y), cam->clearColor));
    // Flashing: some white over the sky at some moment of a half-second.
    glow->tween = true;
    bool flashed = false;
    engine::Application app;
    for (int i = 0; i < 30 && !flashed; ++i) {
        app.runFrame(1.0 / 60.0);
        Frame();
        Pixel p = At(x, y);
        flashed = p.r > cam->clearColor.r * 255 + 20;
    }
    EXPECT_TRUE(flashed);
}

TEST_F(RendererTest, ScreenMaterialMultipliesThePictureButNotThe2DLayer) {
    Camera* cam = MakeCamera({0, 0, -5});
    MakePart("Box", PrimitiveKind::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    auto* sm = cam->gameObject().addComponent<engine::ScreenMaterial>();
    Frame();
    const Pixel full = At(kW / 2, kH / 2);
    sm->colorMul = 0.5f;
    Frame();
    EXPECT_NEAR(At(kW / 2, kH / 2).r, full.r / 2, 2);
    sm->colorMul = -1;
    Frame([](engine::Batch2D& ui) { ui.quad({10, 10, 20, 20}, {0, 1, 0, 1}); });
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), {0, 0, 0, 1}, 0));
    EXPECT_TRUE(Near(At(2, kH - 2), {0, 0, 0, 1}, 0));
    EXPECT_TRUE(Near(At(20, 20), {0, 1, 0, 1}, 0));
    sm->setEnabled(false);
    Frame();
    EXPECT_EQ(At(kW / 2, kH / 2).r, full.r);
}

TEST_F(RendererTest, TexturedPartsUseTheirPngAndMissingOnesPlainColour) {
    auto dir = std::filesystem::temp_directory_path() / ("render-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "Skins");
    const unsigned char blue[4 * 4] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    engine::Image8 blueImage{2, 2, std::vector<unsigned char>(blue, blue + 16)};
    ASSERT_TRUE(engine::writePng((dir / "Skins/Blue.png").string(), blueImage));
    engine::Resources::setRoot(dir.string());
    engine::log::setQuiet(true);
    MakeCamera({0, 0, -5});
    MeshRenderer* a = MakePart("A", PrimitiveKind::Box, {-1, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    MeshRenderer* b = MakePart("B", PrimitiveKind::Box, {1, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    a->material().setTexture("_DiffuseTex", "Skins/Blue");
    b->material().setTexture("_DiffuseTex", "Skins/Missing");
    Frame();
    Pixel pa = At(kW / 2 - 58, kH / 2), pb = At(kW / 2 + 58, kH / 2);
    EXPECT_LT(pa.r, 20);
    EXPECT_GT(pa.b, 150);
    EXPECT_GT(pb.r, 150);  // plain white, lit
    EXPECT_NEAR(pb.r, pb.b, 3);
    engine::log::setQuiet(false);
    std::filesystem::remove_all(dir);
}

TEST_F(RendererTest, Batch2DQuadsLandWhereAsked) {
    Camera* cam = MakeCamera({0, 0, -5});
    Frame([](engine::Batch2D& ui) {
        ui.quad({10, 20, 30, 40}, {1, 0, 0, 1});  // top-left origin, y down
        ui.quad({100, 100, 20, 20}, {0, 0, 1, 0.5f});
    });
    EXPECT_TRUE(Near(At(25, 40), {1, 0, 0, 1}, 0));
    EXPECT_TRUE(Near(At(10, 20), {1, 0, 0, 1}, 0));
    EXPECT_TRUE(Near(At(39, 59), {1, 0, 0, 1}, 0));
    EXPECT_TRUE(Near(At(41, 40), cam->clearColor));
    EXPECT_TRUE(Near(At(25, 61), cam->clearColor));
    Pixel half = At(110, 110);
    EXPECT_NEAR(half.b, static_cast<int>((cam->clearColor.b + 1) / 2 * 255), 3);
}

TEST_F(RendererTest, Batch2DRadialFillsFromTwelveOClock) {
    Camera* cam = MakeCamera({0, 0, -5});
    Frame([](engine::Batch2D& ui) {
        ui.radial({100, 100, 100, 100}, {0, 1, 0, 1}, {}, 0.25f);         // the top-right quarter
        ui.radial({250, 100, 100, 100}, {0, 1, 0, 1}, {}, 0.25f, false);  // the top-left quarter
    });
    EXPECT_TRUE(Near(At(175, 125), {0, 1, 0, 1}, 0));
    EXPECT_TRUE(Near(At(125, 125), cam->clearColor));
    EXPECT_TRUE(Near(At(175, 175), cam->clearColor));
    EXPECT_TRUE(Near(At(275, 125), {0, 1, 0, 1}, 0));
    EXPECT_TRUE(Near(At(325, 125), cam->clearColor));
}

TEST_F(RendererTest, Batch2DTextDrawsInsideItsBox) {
    Camera* cam = MakeCamera({0, 0, -5});
    Frame([](engine::Batch2D& ui) { ui.text("Snake Hide \xE8\x9B\x87", {20, 50, 360, 60}, 32, {0, 0, 0, 1}, 1, 1); });
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            bool ink = !Near(At(x, y), cam->clearColor, 8);
            bool in = x >= 20 && x < 380 && y >= 50 && y < 110;
            (in ? inside : outside) += ink;
        }
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
    EXPECT_GE(Renderer::get().stats().drawCalls, 1);
}

TEST_F(RendererTest, Batch2DClipCutsWhatIsOutside) {
    Camera* cam = MakeCamera({0, 0, -5});
    Frame([](engine::Batch2D& ui) {
        ui.pushClip({0, 0, 50, 50});
        ui.quad({0, 0, 100, 100}, {1, 0, 0, 1});
        ui.popClip();
        ui.quad({200, 0, 10, 10}, {1, 0, 0, 1});
    });
    EXPECT_TRUE(Near(At(40, 40), {1, 0, 0, 1}, 0));
    EXPECT_TRUE(Near(At(60, 60), cam->clearColor));
    EXPECT_TRUE(Near(At(205, 5), {1, 0, 0, 1}, 0));
}

TEST_F(RendererTest, ScreenshotWritesAPngOfTheFrameSize) {
    MakeCamera({0, 0, -5});
    MakePart("Box", PrimitiveKind::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    Frame();
    auto path = std::filesystem::temp_directory_path() / ("render-shot-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(Renderer::get().screenshot(path.string()));
    engine::Image8 shot;
    ASSERT_TRUE(engine::readPng(path.string(), shot));
    const unsigned char* img = shot.rgba.data();
    EXPECT_EQ(shot.width, kW);
    EXPECT_EQ(shot.height, kH);
    // Top-down like the screen: the same pixels as read back.
    for (int y : {0, kH / 2, kH - 1})
        for (int x : {0, kW / 2, kW - 1}) {
            size_t i = (static_cast<size_t>(y) * kW + x) * 4;
            EXPECT_EQ(img[i], m_px[i]);
            EXPECT_EQ(img[i + 2], m_px[i + 2]);
        }
    EXPECT_GT(img[(static_cast<size_t>(kH / 2) * kW + kW / 2) * 4], 150);
    std::filesystem::remove(path);
    EXPECT_FALSE(Renderer::get().screenshot("/nonexistent-dir/x.png"));
}

TEST_F(RendererTest, RealFurnitureDrawsInOneBatchAndHidesAnXRayPart) {
    // The built resources: the templates with the models the build generated.
    engine::Resources::setRoot(std::string(SH_BIN_DIR) + "/Resources");
    RegisterGameComponents(engine::ComponentRegistry::get());
    Camera* cam = MakeCamera({0, 3, -4}, {0, 0.5f, 0});
    // (Characters are left out: their scripts need a running match.)
    GameObject* table = SceneManager::get().instantiate("Furniture/Table");
    ASSERT_NE(table, nullptr);
    const auto model = engine::ModelLibrary::get().load("Models/Table");
    ASSERT_NE(model, nullptr) << "the build writes Models/Table.glb";
    MeshRenderer* under = MakePart("Under", PrimitiveKind::Capsule, {0, 0.3f, 0}, {0.3f, 0.6f, 0.3f}, {1, 0.5f, 0, 1});
    under->xray = true;
    Frame();
    const auto& st = Renderer::get().stats();
    EXPECT_GE(st.triangles, model->triangleCount() + 2 * engine::primitiveTriangleCount(
                                                             PrimitiveKind::Capsule, engine::kPrimitiveLodCount - 1));
    EXPECT_LE(st.triangles, model->triangleCount() + 2 * engine::primitiveTriangleCount(PrimitiveKind::Capsule, 0));
    // The table's model (its boxes are the walkable mesh's, not drawn), its shadow, the capsule,
    // and the capsule's x-ray pass.
    EXPECT_EQ(st.drawCalls, 4);
    int cyan = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Pixel p = At(x, y);
            cyan += p.g > p.r + 30 && p.b > p.r + 30 && !Near(p, cam->clearColor, 20);
        }
    EXPECT_GT(cyan, 20);  // the part of the capsule under the table top shows in the x-ray colour
}

/// A floor `size` metres square on the ground with a pattern, `tiles` repeats along x and z.
MeshRenderer* MakePatternFloor(const std::string& pattern, int tiles, float size, Color tint) {
    GameObject* o = SceneManager::get().createObject("FloorLook");
    o->transform().setLocalScale({size / static_cast<float>(tiles), 1, size / static_cast<float>(tiles)});
    auto* r = o->addComponent<MeshRenderer>();
    r->pattern = pattern;
    r->tiles = {static_cast<float>(tiles), static_cast<float>(tiles)};
    r->flat = true;
    r->background = true;
    r->material().setColor("_DiffuseColor", tint);
    return r;
}

TEST_F(RendererTest, APatternedFloorIsOneQuadInItsTintWhateverItsTiles) {
    MakeCamera({0, 6, -0.01f});  // straight down
    MakePatternFloor("boards", 40, 8, {1, 0.3f, 0.3f, 1});
    Frame();
    // Forty by forty tiles of boards would be 64 triangles each.
    EXPECT_EQ(Renderer::get().stats().drawCalls, 1);
    EXPECT_EQ(Renderer::get().stats().triangles, 2);
    const Pixel mid = At(kW / 2, kH / 2);
    EXPECT_GT(mid.r, 2 * mid.g) << "tinted by its colour";
    EXPECT_NEAR(mid.g, mid.b, 3);
}

struct PatternLines {
    const char* pattern;
    int tiles;
    bool alongX;  ///< counted along a row of the screen, else along a column
    int lines;    ///< the gaps strictly inside the floor (the last lies on its edge)
};

class PatternLinesTest : public RendererTest, public ::testing::WithParamInterface<PatternLines> {};

TEST_P(PatternLinesTest, GapsRepeatOnceATileAcrossTheFloor) {
    const PatternLines& c = GetParam();
    Camera* cam = MakeCamera({0, 5, -0.01f});  // straight down
    MakePatternFloor(c.pattern, c.tiles, 5, {1, 1, 1, 1});
    Frame();
    // The floor's extent on screen, through the middle.
    auto isFloor = [&](int x, int y) { return !Near(At(x, y), cam->clearColor, 8); };
    int top = 0, bottom = kH - 1, left = 0, right = kW - 1;
    while (top < kH && !isFloor(kW / 2, top)) ++top;
    while (bottom > top && !isFloor(kW / 2, bottom)) --bottom;
    while (left < kW && !isFloor(left, kH / 2)) ++left;
    while (right > left && !isFloor(right, kH / 2)) --right;
    ASSERT_GT(bottom - top, 200);
    ASSERT_GT(right - left, 200);
    // Along a line clear of the other direction's gaps (and of the boards' joints), the runs of
    // pixels clearly darker than the floor's median.
    std::vector<int> shades;
    const int n = c.alongX ? right - left + 1 : bottom - top + 1;
    for (int i = 0; i < n; ++i) {
        const Pixel p =
            c.alongX ? At(left + i, top + (bottom - top) * 3 / 10) : At(left + (right - left) / 20, top + i);
        shades.push_back(p.r + p.g + p.b);
    }
    std::vector<int> sorted = shades;
    std::sort(sorted.begin(), sorted.end());
    const int median = sorted[sorted.size() / 2];
    auto dark = [&](int i) { return shades[i] < median * 91 / 100; };
    int runs = 0;
    for (int i = 0; i < n;) {
        if (!dark(i)) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && dark(i)) ++i;
        runs += start > 0 && i < n;  // one touching the floor's edge is the edge's
    }
    EXPECT_EQ(runs, c.lines);
}

// Tiles: two a pattern tile each way, grout after each. Boards: eight rows a tile, a gap after
// each row.
INSTANTIATE_TEST_SUITE_P(Patterns, PatternLinesTest,
                         ::testing::Values(PatternLines{"tiles", 2, true, 3}, PatternLines{"tiles", 3, true, 5},
                                           PatternLines{"boards", 1, false, 7}));

TEST_F(RendererTest, ContactShadowsDarkenTheFloorButNotWhatStandsOnIt) {
    MakeCamera({0, 6, -0.01f}, {0, 0, 0});  // straight down
    MakePart("Floor", PrimitiveKind::Box, {0, -0.1f, 0}, {20, 0.2f, 20}, {0.8f, 0.8f, 0.8f, 1});
    MakePart("Pole", PrimitiveKind::Box, {0, 0.5f, 0}, {0.2f, 1, 0.2f}, {0.8f, 0.8f, 0.8f, 1});
    GameObject* piece = SceneManager::get().createObject("Piece");
    piece->transform().setRotation(engine::Quat::yaw(90));  // turns with the piece: long along x
    auto* shadow = piece->addComponent<engine::ContactShadow>();
    shadow->size = {1.0f, 2.0f};
    shadow->round = false;
    Frame();
    const Pixel far = At(kW / 2 + 120, kH / 2), nearSide = At(kW / 2 + 30, kH / 2), across = At(kW / 2, kH / 2 - 30);
    EXPECT_LT(nearSide.r, far.r - 30) << "under the shadow, along its length";
    EXPECT_GT(across.r, far.r - 4) << "beyond its width (the turn made it long along x)";
    const Pixel top = At(kW / 2, kH / 2);
    EXPECT_GT(top.r, nearSide.r + 20) << "the pole stands above the shadow and is not darkened";
    // Sunk through the floor (a flipped piece falling once its collider is off), it goes with
    // what casts it.
    piece->transform().setPosition({0, -0.3f, 0});
    Frame();
    EXPECT_NEAR(At(kW / 2 + 30, kH / 2).r, far.r, 3) << "no shadow left behind";
    piece->transform().setPosition({0, 0, 0});
    // Switched off, the floor is plain again.
    shadow->setEnabled(false);
    Frame();
    EXPECT_NEAR(At(kW / 2 + 30, kH / 2).r, far.r, 3);
}

// The warm-up draws into the frame just swapped: a state it leaves behind (a scissor box, a
// blend, a bound array) or a draw the next frame does not clear would show in that frame.
TEST_F(RendererTest, WarmingUpLeavesTheNextFrameAsItWouldHaveBeen) {
    MakeCamera({0, 2, -5});
    MakePart("Floor", PrimitiveKind::Box, {0, -1, 0}, {6, 0.2f, 6}, {0.8f, 0.8f, 0.8f, 1});
    MakePart("Glass", PrimitiveKind::Box, {-1, 0, 0}, {1, 1, 1}, {0.2f, 0.9f, 0.2f, 0.5f});
    MeshRenderer* ball = MakePart("Ball", PrimitiveKind::Sphere, {1, 0, 1}, {1, 1, 1}, {0.9f, 0.2f, 0.2f, 1});
    ball->xray = true;
    MakePart("Wall", PrimitiveKind::Box, {1, 0, -0.5f}, {1.5f, 2, 0.2f}, {0.5f, 0.5f, 0.6f, 1});
    ball->gameObject().addComponent<engine::ContactShadow>()->size = {1, 1};
    auto* glow = ball->gameObject().addComponent<engine::Highlighter>();
    glow->tween = false;
    glow->ConstantOn({1, 1, 0, 1});
    auto ui = [](engine::Batch2D& b) {
        b.quad({10, 10, 40, 20}, {0, 0, 1, 0.5f});
        b.text("Warm", {10, 40, 200, 40}, 24, {1, 1, 1, 1});
    };
    Frame(ui);
    const std::vector<unsigned char> before = m_px;
    const engine::RenderStats drawn = Renderer::get().stats();

    Renderer& rd = Renderer::get();
    EXPECT_GT(rd.warmUp(), 0);
    int steps = 0;
    while (rd.warmUpStep() && steps < 1000) ++steps;
    EXPECT_GT(steps, 0);
    EXPECT_FALSE(rd.warmUpStep()) << "every step taken";
    Frame(ui);
    EXPECT_EQ(m_px, before);
    EXPECT_EQ(rd.stats().drawCalls, drawn.drawCalls);
    EXPECT_EQ(rd.stats().triangles, drawn.triangles);
}

}  // namespace

namespace {

TEST(GraphicsWindowTest, ReportsWhyWhenThereIsNoGlDriver) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // SDL's dummy driver has no GL
    engine::GraphicsWindow w;
    std::string why;
    const bool opened = w.open("no-gl", 64, 64, false, why);
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    if (opened) GTEST_SKIP() << "SDL's video was already up with another driver";
    EXPECT_FALSE(w.isOpen());
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why.find('\n'), std::string::npos);
    EXPECT_EQ(w.width(), 0);
    EXPECT_EQ(w.nativeWindow(), nullptr);
    std::string again;
    if (!Renderer::get().ready()) {
        EXPECT_FALSE(Renderer::get().init(again));  // no context: a reason, no crash
        EXPECT_FALSE(again.empty());
    }
}

TEST(GraphicsWindowTest, OpensOffscreenWithTheAskedSize) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::GraphicsWindow w;
    std::string why;
    if (!w.open("sized", 320, 200, true, why)) GTEST_SKIP() << "no GL context: " << why;
    EXPECT_TRUE(w.isOpen());
    EXPECT_EQ(w.width(), 320);
    EXPECT_EQ(w.height(), 200);
    EXPECT_NE(w.nativeWindow(), nullptr);
    ASSERT_TRUE(Renderer::get().init(why)) << why;
    Renderer::get().beginFrame(w.width(), w.height());
    Renderer::get().endFrame();
    w.swap();
    w.close();  // shuts the renderer down first
    EXPECT_FALSE(Renderer::get().ready());
    EXPECT_FALSE(w.isOpen());
    w.close();  // twice is fine
}

}  // namespace
