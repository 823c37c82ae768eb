#pragma once
// The tutorial script of a guided level: runs the rule object of the level it is set for
// (RunToLevel 1, 2, 3, 4 or -10; any other value runs none). The hints each rule shows are
// fields, so that the baker can check them against the guide panel. The win panel switches it
// off; so does leaving the level.
#include <memory>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Routine.h"
#include "ui/GuidePanel.h"
#include "ui/LevelData.h"

class LevelGuide final : public engine::Component {
public:
    LevelGuide();
    ~LevelGuide() override;

    // --- scene fields ---
    int RunToLevel = 0;
    int CatchHint = GuidePanel::CatchTheSnack;     ///< level 1
    int KickHint = GuidePanel::KickOverTable;      ///< level 2
    int CaughtHint = GuidePanel::DontBeCaught;     ///< level 3
    int HideHint = GuidePanel::HideUnderTheTable;  ///< level 4, a snake hidden
    int EscapeHint = GuidePanel::EscapeNow;        ///< level 4, an object kicked over
    int ExitHint = GuidePanel::EscapeToTheExit;    ///< level -10
    static void describeFields(engine::Fields<LevelGuide>& f);

    /// The levels that have a rule.
    static bool HasRule(int level);
    /// The hints the rule of `level` shows with these fields.
    std::vector<int> HintsOf(int level) const;

    /// The rule objects, once made (the frame after the first).
    levelData* levelData1() const { return m_levelData1.get(); }
    levelData* levelData2() const { return m_levelData2.get(); }
    levelData* levelData3() const { return m_levelData3.get(); }
    LevelData4* levelData4() const { return m_levelData4.get(); }
    LevelData_10* levelData13() const { return m_levelData13.get(); }

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    engine::Routine MakeRules();

    std::unique_ptr<LevelData1> m_levelData1;
    std::unique_ptr<LevelData2> m_levelData2;
    std::unique_ptr<LevelData3> m_levelData3;
    std::unique_ptr<LevelData4> m_levelData4;
    std::unique_ptr<LevelData_10> m_levelData13;
};
