#pragma once
// Runs the game in-process in an offscreen window, the way the binary runs in one, from a fresh
// data folder, and takes the picture asked for: at a frame, or a number of frames after a panel
// comes on top. Framing figures (how much of the view leaves the room) are taken on the way.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/GraphicsWindow.h"
#include "engine/render/Png.h"

namespace levelshots {

struct Shot {
    std::string label;
    int level = 1;
    std::vector<std::pair<std::string, std::string>> prefs;  ///< saved values before the run (key, value)
    bool autoplay = false;
    std::string side;    ///< "child" or "snake" for autoplay, or empty
    std::string script;  ///< an input script's JSON, or empty
    int64_t atFrame = 30;
    /// When set: the picture is taken `atFrame` frames after this panel comes on top.
    std::string afterPanel;
    /// When set: the picture is taken `atFrame` frames after an object of this name shows.
    std::string afterObject;
    /// Measure the framing from this frame on (every 30 frames while the match runs).
    int64_t measureFrom = -1;
};

struct Framing {
    int samples = 0;
    double worstOutside = 0;  ///< the largest share of the view beyond the room (yard, sky)
    double meanOutside = 0;
    double meanWalls = 0;  ///< the share of the view on the walls (their faces and tops)
};

struct Taken {
    engine::Image8 image;
    Framing framing;
    bool ok = false;
    std::string why;
};

/// One offscreen window and its renderer for every shot.
class Studio {
public:
    ~Studio();
    /// False with the reason when there is no window to draw in.
    bool open(int width, int height, std::string& why);
    /// Runs one shot from a fresh data folder under `scratch`; `programDir` holds Resources/
    /// and ABundles/.
    Taken take(const Shot& shot, const std::string& programDir, const std::string& scratch) {
        return run(shot, programDir, scratch, true);
    }
    /// Runs a shot's match without drawing (no window needed), for its framing figures only.
    Taken measure(const Shot& shot, const std::string& programDir, const std::string& scratch) {
        return run(shot, programDir, scratch, false);
    }

private:
    Taken run(const Shot& shot, const std::string& programDir, const std::string& scratch, bool draw);

    engine::GraphicsWindow m_window;
    bool m_open = false;
    int m_width = 0, m_height = 0;
    int m_count = 0;
};

}  // namespace levelshots
