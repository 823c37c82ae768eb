#pragma once
// Timed inputs for a headless run, from a JSON file: a list of steps, each due at a frame
// ("frame": N) or at a game second ("at": seconds), doing one of
//   {"tap": "Panel/m_Btn_Ok"}                tap a control by panel and name
//   {"joystick": [x, y], "for": seconds}     hold the joystick in a direction
//   {"drag": [[x, y], [x, y]], "for": seconds}  press at one screen point (fractions, y down),
//                                            move to the other and hold, then let go
//   {"key": "escape"}                        press a key
//   {"input": "Panel/m_Input_Name", "text": "12"}  type a whole text into a value box and
//                                            end editing, as Enter does
// Steps run in the order of the file once due; "at" counts unscaled seconds, which run on while
// the game is paused.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class InputScript {
public:
    struct Step {
        std::optional<int64_t> frame;
        std::optional<double> at;
        enum class Kind { Tap, Joystick, Key, Drag, Input } kind = Kind::Tap;
        std::string target;  ///< tap or input target, or key name
        std::string text;    ///< what an input step types
        Vec2 direction{};    ///< the joystick's direction, or where a drag ends
        Vec2 from{};         ///< where a drag starts
        float seconds = 0;
    };

    /// Reads the file; nothing with the reason in `error` when it is unreadable or malformed.
    static std::optional<InputScript> load(const std::string& path, std::string& error);
    /// Parses the JSON text (for tests).
    static std::optional<InputScript> parse(const std::string& text, std::string& error);

    struct Handlers {
        std::function<void(const std::string& target)> tap;
        std::function<void(Vec2 direction, float seconds)> joystick;
        std::function<void(const std::string& key)> key;
        std::function<void(Vec2 from, Vec2 to, float seconds)> drag;
        std::function<void(const std::string& target, const std::string& text)> input;
    };
    /// Runs the steps due by this frame and unscaled time.
    void run(uint64_t frame, double time, const Handlers& handlers);
    bool finished() const { return m_next >= m_steps.size(); }
    const std::vector<Step>& steps() const { return m_steps; }
    /// What the script holds that does nothing: a key no step knows, once for each such key
    /// ("step 3: \"jump\" is no key of a step; ignored").
    const std::vector<std::string>& warnings() const { return m_warnings; }

private:
    std::vector<Step> m_steps;
    std::vector<std::string> m_warnings;
    size_t m_next = 0;
};

}  // namespace engine
