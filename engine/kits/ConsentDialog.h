#pragma once
// The local consent kit's dialog: a card over a dimmed screen asking whether the game and its
// partners may use data for ads and for measuring the game, with "Agree" and "Decline". Built
// from the engine's interface widgets on a persistent canvas above the game's panels (below a
// full-screen ad); the same objects exist headless, so a script can tap
// "ConsentDialog/Agree".
#include <memory>

#include "engine/scene/Object.h"

namespace engine {

class GameObject;

class ConsentDialog {
public:
    /// Above every panel of the game, below a full-screen ad.
    static constexpr int kSortingOrder = 29000;
    static constexpr const char* kObjectName = "ConsentDialog";

    ConsentDialog();

    /// Builds the dialog (closing one that is open).
    void open();
    /// Destroys it at the end of the frame.
    void close();
    /// False once closed or destroyed by anyone else (a scene reset).
    bool isOpen() const;

    enum class Answer { None, Agree, Decline };
    /// The button tapped since the last ask.
    Answer takeAnswer();

private:
    // Shared with the buttons' listeners, which live as long as the buttons.
    std::shared_ptr<Answer> m_answer;
    Ref<GameObject> m_root;
};

}  // namespace engine
