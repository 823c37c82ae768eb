#pragma once
// A fresh game for a test: every static reset, the built-in resources from the source tree, a
// preference store in a temporary folder, the game's components registered, and two small
// fixture characters ("TestChild", "TestSnake") that count what the match does to them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "characters/BaseControl.h"
#include "core/LevelRules.h"
#include "engine/app/Application.h"
#include "engine/prefs/PrefStore.h"
#include "engine/resources/JsonFwd.h"
#include "match/RunContext.h"

class TestCharacter : public BaseControl {
public:
    int winAnims = 0;
    int actions = 0;
    int randomPos = 0;
    std::string lastTrigger;
    void SetWinAnim() override { ++winAnims; }
    void SetAction() override { ++actions; }
    void RandomPos() override { ++randomPos; }
    void SetAnimTrigger(std::string_view t) override { lastTrigger = std::string(t); }
};

class TestChild final : public TestCharacter {
public:
    ChildOrSnack Side() const override { return ChildOrSnack::Child; }
};

class TestSnake final : public TestCharacter {
public:
    bool hidden = false;
    ChildOrSnack Side() const override { return ChildOrSnack::Snack; }
    bool IsShow() const override { return !hidden; }
};

/// The level rules the build baked from content/levels/ (none, with a test failure, when they
/// cannot be read), and the same put into `run`.
LevelRules BuiltLevelRules();
void InstallBuiltLevelRules(RunContext& run);

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads a scene built from `objects` (scene-file object entries) at once.
    void LoadScene(const std::string& name, const engine::Json& objects);
    /// A scene with a GameManager (id 1) and the given characters: "child", "snake",
    /// "player-child", "player-snake" (the player flag on).
    void LoadMatch(const std::string& name, const std::vector<std::string>& characters);
    void RunFrames(int n);
    void RunSeconds(float s) { RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    /// A new run on the same store: the run's state is made anew, read from the store again.
    void NewRun();
    /// This test's run, as the game would make it and hand it to the game.
    RunContext& Run() { return *m_run; }

    std::filesystem::path m_dir;
    std::unique_ptr<engine::PrefStore> m_store;
    std::unique_ptr<RunContext> m_run;
    engine::Application m_app;
};
