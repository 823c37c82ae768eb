#pragma once
// The in-game log console: the last lines of this run's log, drawn over the game in its
// `lines` label ("[W] " before a warning, "[E] " before an error, "[I] " before the rest),
// redrawn only when a line arrives. Its object is persistent: it stays over every scene until
// it is hidden or destroyed. Taps go through it to the game.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Fields;
class Text;

class LogConsole final : public Component {
public:
    static void describeFields(Fields<LogConsole>& f);
    /// [Limit: 1 to LogHistory::kCapacity]
    int maxLines = 16;

protected:
    void awake() override;
    void update() override;

private:
    void redraw();

    Ref<Text> m_lines;
    uint64_t m_shownVersion = UINT64_MAX;
    std::string m_buffer;
};

}  // namespace engine
