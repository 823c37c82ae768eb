#pragma once
// The in-game log console: the last lines of this run's log, drawn over the game in the box of
// its `lines` label, a line a row ("[W] " before a warning, "[E] " before an error, "[I] "
// before the rest), redrawn only when a line arrives. A line is drawn in a colour: the one its
// own markup names (<color=green>...</color>, a name or #rrggbb, the tags not shown), else
// amber for a warning, red for an error, the label's colour for the rest. Its object is
// persistent: it stays over every scene until it is hidden or destroyed. Taps go through it to
// the game.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"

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

    /// A log line as drawn: its text without colour markup, and the colour the markup names
    /// (false when it names none). The first colour named counts.
    static bool StripColour(std::string_view line, std::string& text, Color& colour);

protected:
    void awake() override;
    void update() override;

private:
    void redraw();
    /// The rows, made in the label's box on first use.
    void makeRows(Text& label);

    Ref<Text> m_lines;
    std::vector<Ref<Text>> m_rows;
    uint64_t m_shownVersion = UINT64_MAX;
    std::string m_buffer;
};

}  // namespace engine
