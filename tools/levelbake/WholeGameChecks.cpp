/*
 * Judges a loaded level by walking the active scene once and collecting the podiums, kill counters
 * and guides it finds there. Check hands that one snapshot to the podium test and then to the
 * guide test, and each returns an empty string for a pass or the first problem as text. A level
 * with neither a podium nor a guide passes without further tests. Nothing is cached between calls,
 * so every answer describes the scene that is active at that moment.
 */
#include "WholeGameChecks.h"

#include <string>
#include <utility>
#include <vector>

#include "app/GameRegistry.h"
#include "characters/BaseControl.h"
#include "characters/ChildControl.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "ui/GameEndPodium.h"
#include "ui/KillSnackUI.h"
#include "ui/LevelGuide.h"

namespace levelbake {

namespace {

// The loaded level's pieces of the screens, active ones in creation order.
struct Screens {
    // Borrowed pointers: the scene's objects own the components, so a Screens must not outlive the
    // scene it was taken from.
    std::vector<GameEndPodium*> podiums;
    std::vector<KillSnackUI*> counters;
    std::vector<LevelGuide*> guides;
};

Screens survey() {
    Screens l;
    for (const auto& o : engine::SceneManager::get().activeScene().objects()) {
        // Pieces on inactive or dying objects count as absent, so a switched-off podium does not
        // make a level a duel.
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        for (const auto& c : o->components()) {
            if (auto* p = dynamic_cast<GameEndPodium*>(c.get())) l.podiums.push_back(p);
            if (auto* k = dynamic_cast<KillSnackUI*>(c.get())) l.counters.push_back(k);
            if (auto* g = dynamic_cast<LevelGuide*>(c.get())) l.guides.push_back(g);
        }
    }
    return l;
}

// A duel ends on its podium: both figures, both places, the camera's pose and both scores must
// be there, and exactly two counters, one over the player and one over a rival child whose name
// holds "New" (the ranking's two slots).
std::string podiumProblem(const LevelSource& level, const Screens& l, const BaseControl* preset) {
    if (l.podiums.size() > 1)
        return "the level holds " + std::to_string(l.podiums.size()) + " podiums; a duel ends on one";
    // front() needs a non-empty list; Check calls this only after finding a podium.
    const GameEndPodium& p = *l.podiums.front();
    // The order here decides which missing part is named when several are.
    const std::pair<const char*, bool> parts[] = {
        {"the player's figure ('player')", p.player.get() != nullptr},
        {"the rival's figure ('ai')", p.ai.get() != nullptr},
        {"the first place ('one')", p.one.get() != nullptr},
        {"the second place ('two')", p.two.get() != nullptr},
        {"the camera's pose ('cameraRoot')", p.cameraRoot.get() != nullptr},
        {"the player's score ('PlayerText')", p.PlayerText.get() != nullptr},
        {"the rival's score ('AIText')", p.AIText.get() != nullptr},
    };
    for (const auto& [what, there] : parts)
        if (!there) return std::string("the podium lacks ") + what;
    const std::string need = "a podium level needs two kill counters, one over the player '" + level.player +
                             "' and one over a child whose name holds \"New\"";
    if (l.counters.size() != 2) return need + "; it has " + std::to_string(l.counters.size());
    bool overPlayer = false, overRival = false;
    for (const KillSnackUI* k : l.counters) {
        const engine::GameObject* followed = k->fllowObject.get();
        if (!followed) return need + "; one follows nobody";
        // The player is matched by object identity, not by name. With a null preset no counter can
        // match, so the level fails. One counter sets at most one flag: two over the player leave
        // overRival false.
        if (preset && followed == &preset->gameObject())
            overPlayer = true;
        else if (followed->name().find(KillSnackUI::kRivalMark) != std::string::npos &&
                 followed->getComponent<ChildControl>())
            overRival = true;
    }
    if (!overPlayer) return need + "; none follows the player";
    if (!overRival) return need + "; none follows such a rival";
    return {};
}

// A guided level runs a rule, and every hint that rule shows is one the guide panel has.
std::string guideProblem(const Screens& l) {
    std::string why;
    // A negative count means the panel could not be read, with the reason in `why`.
    const int hints = guideHints(why);
    if (hints < 0) return "the tutorial's hints cannot be read: " + why;
    for (const LevelGuide* g : l.guides) {
        if (!LevelGuide::HasRule(g->RunToLevel))
            return "the LevelGuide runs no rule: RunToLevel " + std::to_string(g->RunToLevel) +
                   " is none of 1, 2, 3, 4, -10";
        // Hints are zero-based: with 3 in the panel, 0 to 2 pass and 3 is reported.
        for (int hint : g->HintsOf(g->RunToLevel))
            if (hint < 0 || hint >= hints)
                return "the LevelGuide's rule for level " + std::to_string(g->RunToLevel) + " shows hint " +
                       std::to_string(hint) + ", but the guide panel has " + std::to_string(hints) + " (0 to " +
                       std::to_string(hints - 1) + ")";
    }
    return {};
}

}  // namespace

void WholeGameChecks::SetUp(RunContext& run) {
    RegisterGameComponents(engine::ComponentRegistry::get());
    WireGame(run);
}

bool WholeGameChecks::Podium() { return !survey().podiums.empty(); }

// Podium problems hide guide problems, since the first reason found is returned.
std::string WholeGameChecks::Check(const LevelSource& level, const BaseControl* preset) {
    const Screens l = survey();
    if (!l.podiums.empty())
        if (std::string why = podiumProblem(level, l, preset); !why.empty()) return why;
    if (!l.guides.empty())
        if (std::string why = guideProblem(l); !why.empty()) return why;
    return {};
}

}  // namespace levelbake
