#include "Shots.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Framing.h"
#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "app/PrefsCommand.h"
#include "core/LevelRules.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRenderer.h"
#include "match/GameManager.h"
#include "ui/UIPanelManager.h"

namespace fs = std::filesystem;

namespace levelshots {

Studio::~Studio() {
    if (m_open) {
        engine::Renderer::get().shutdown();
        m_window.close();
    }
}

bool Studio::open(int width, int height, std::string& why) {
    if (!m_window.open("levelshots", width, height, false, why)) return false;
    if (!engine::Renderer::get().init(why)) return false;
    m_open = true;
    m_width = m_window.width();
    m_height = m_window.height();
    return true;
}

Taken Studio::run(const Shot& shot, const std::string& programDir, const std::string& scratch, bool draw) {
    Taken out;
    // 1. A fresh data folder holding the saved values the shot starts from.
    const fs::path data = fs::path(scratch) / ("run" + std::to_string(m_count++));
    fs::remove_all(data);
    fs::create_directories(data);
    std::ostringstream quiet;
    auto setPref = [&](const std::string& key, const std::string& value) {
        // The shot's level is its own to choose: whether the game plays it is not asked here.
        return RunPrefsCommand(LevelRules{}, {"set", key, value, "--data-dir", data.string()}, quiet, quiet) == 0;
    };
    if (!setPref("Level", std::to_string(shot.level))) {
        out.why = "cannot set the level: " + quiet.str();
        return out;
    }
    for (const auto& [k, v] : shot.prefs)
        if (!setPref(k, v)) {
            out.why = "cannot set " + k + ": " + quiet.str();
            return out;
        }
    // 2. The command line of the run.
    CommandLine cl;
    cl.dataDir = data.string();
    cl.seed = 5;
    cl.fixedStep = true;
    cl.autoplay = shot.autoplay;
    if (!shot.side.empty()) cl.side = shot.side;
    cl.frames = 20000;  // a cap; the shot ends the run
    if (!shot.afterPanel.empty() && shot.afterPanel != "WinPanel" && shot.afterPanel != "LosePanel")
        cl.levels = 1;  // autoplay taps on through the result screens to the showroom
    if (!shot.script.empty()) {
        const fs::path script = data / "script.json";
        std::ofstream(script) << shot.script;
        cl.script = script.string();
    }
    // 3. The frames: drawn, watched for the picture's moment, measured.
    engine::Renderer& renderer = engine::Renderer::get();
    auto& ui = engine::UiRenderer::get();
    int64_t panelSince = -1;
    bool done = false;
    double outsideSum = 0, wallSum = 0;
    RunHooks hooks;
    hooks.frameSeconds = [] { return 1.0 / 60.0; };
    const float aspect =
        draw && m_height > 0 ? static_cast<float>(m_width) / static_cast<float>(m_height) : 9.0f / 16.0f;
    if (draw)
        hooks.screenSize = [this] { return engine::Vec2{static_cast<float>(m_width), static_cast<float>(m_height)}; };
    if (draw)
        hooks.render = [&] {
            renderer.beginFrame(m_width, m_height);
            renderer.drawScene();
            ui.draw(renderer.ui(), m_width, m_height);
            const auto frame = static_cast<int64_t>(engine::Time::frameCount());
            // A shot that waits for a panel or an object counts its frames from when it showed.
            const bool waits = !shot.afterPanel.empty() || !shot.afterObject.empty();
            const bool due = !waits ? frame >= shot.atFrame : panelSince >= 0 && frame - panelSince >= shot.atFrame;
            if (due && !done) {
                // The caption, on a dark band along the top, as big on the sheet at any size.
                const float fw = static_cast<float>(m_width), k = fw / 540.0f;
                renderer.ui().quad({0, 0, fw, 54 * k}, {0, 0, 0, 0.65f});
                renderer.ui().text(shot.label, {12 * k, 4 * k, fw - 24 * k, 46 * k}, 38 * k, {1, 1, 1, 1}, 0, 1);
            }
            renderer.endFrame();
            if (due && !done) {
                int w = 0, h = 0;
                out.image = {};
                out.ok = renderer.readPixels(out.image.rgba, w, h);
                out.image.width = w;
                out.image.height = h;
                done = true;
            }
            m_window.swap();
        };
    hooks.afterFrame = [&](uint64_t) {
        const auto frame = static_cast<int64_t>(engine::Time::frameCount());
        if (!shot.afterPanel.empty() && panelSince < 0 && UIPanelManager::Instance().TopPanelType() == shot.afterPanel)
            panelSince = frame;
        if (!shot.afterObject.empty() && panelSince < 0 && engine::GameObject::find(shot.afterObject))
            panelSince = frame;
        GameManager* gm = GameManager::Existing();
        const bool playing = gm && gm->GameSpeed() > 0 && !gm->IsGameOver();
        if (shot.measureFrom >= 0 && frame >= shot.measureFrom && playing && frame % 30 == 0) {
            const ViewShares v = measureView(aspect);
            if (v.valid) {
                ++out.framing.samples;
                outsideSum += v.outside;
                wallSum += v.walls;
                out.framing.worstOutside = std::max(out.framing.worstOutside, v.outside);
            }
        }
        // Measuring runs on to the end of the match; a picture alone ends at the picture.
        if (!draw) return !(frame > shot.measureFrom && gm && gm->IsGameOver());
        return !done;
    };
    std::ostringstream log;
    engine::log::setQuiet(true);
    RunSummary s = RunGame(cl, programDir, log, log, hooks);
    // The run's scene goes with it: left to the exit, its renderers would outlive the list they
    // unlist themselves from.
    ResetGameState();
    engine::log::setQuiet(false);
    if (out.framing.samples > 0) {
        out.framing.meanOutside = outsideSum / out.framing.samples;
        out.framing.meanWalls = wallSum / out.framing.samples;
    }
    if (!draw) out.ok = out.framing.samples > 0;
    if (!out.ok)
        out.why =
            "the moment never came (exit " + std::to_string(s.exitCode) + ", " + std::to_string(s.frames) + " frames)";
    fs::remove_all(data);
    return out;
}

}  // namespace levelshots
