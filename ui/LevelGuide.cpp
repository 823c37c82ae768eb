#include "ui/LevelGuide.h"

LevelGuide::LevelGuide() = default;
LevelGuide::~LevelGuide() = default;

void LevelGuide::describeFields(engine::Fields<LevelGuide>& f) {
    f.add("RunToLevel", &LevelGuide::RunToLevel)
        .add("CatchHint", &LevelGuide::CatchHint)
        .add("KickHint", &LevelGuide::KickHint)
        .add("CaughtHint", &LevelGuide::CaughtHint)
        .add("HideHint", &LevelGuide::HideHint)
        .add("EscapeHint", &LevelGuide::EscapeHint)
        .add("ExitHint", &LevelGuide::ExitHint);
}

bool LevelGuide::HasRule(int level) {
    for (int rule : {LevelData1::kRule, LevelData2::kRule, LevelData3::kRule, LevelData4::kRule, LevelData_10::kRule})
        if (level == rule) return true;
    return false;
}

std::vector<int> LevelGuide::HintsOf(int level) const {
    switch (level) {
        case LevelData1::kRule: return {CatchHint};
        case LevelData2::kRule: return {KickHint};
        case LevelData3::kRule: return {CaughtHint};
        case LevelData4::kRule: return {HideHint, EscapeHint};
        case LevelData_10::kRule: return {ExitHint};
        default: return {};
    }
}

void LevelGuide::start() { engine::Routines::get().start(this, MakeRules()); }

engine::Routine LevelGuide::MakeRules() {
    // A frame later, when the level's player is bound and the match's panels are up.
    co_await engine::WaitForEndOfFrame{};
    m_levelData1 = std::make_unique<LevelData1>(CatchHint);
    m_levelData2 = std::make_unique<LevelData2>(KickHint);
    m_levelData3 = std::make_unique<LevelData3>(CaughtHint);
    m_levelData4 = std::make_unique<LevelData4>(HideHint, EscapeHint);
    m_levelData13 = std::make_unique<LevelData_10>(ExitHint);
    // Each rule turns itself on for its own level only.
    for (levelData* rule : std::initializer_list<levelData*>{m_levelData1.get(), m_levelData2.get(), m_levelData3.get(),
                                                             m_levelData4.get(), m_levelData13.get()})
        rule->Init(RunToLevel);
}

void LevelGuide::update() {
    // The rules of levels 2 and 4 work through the bus only.
    if (m_levelData1) m_levelData1->Update();
    if (m_levelData3) m_levelData3->Update();
    if (m_levelData13) m_levelData13->Update();
}

void LevelGuide::onDisable() {
    // Switched off by the win panel, or the level is left: no hint comes after.
    for (levelData* rule : std::initializer_list<levelData*>{m_levelData1.get(), m_levelData2.get(), m_levelData3.get(),
                                                             m_levelData4.get(), m_levelData13.get()})
        if (rule) rule->Shutdown();
}
