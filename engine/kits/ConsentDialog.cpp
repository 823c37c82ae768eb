/*
 * Shows a modal consent question and holds the player's choice until the owner collects it. open()
 * builds the card and its two buttons, a tap stores an answer in shared state, and takeAnswer()
 * hands it over once. Tapping leaves the dialog on screen, so the owner polls takeAnswer() and
 * then calls close().
 */
#include "engine/kits/ConsentDialog.h"

#include <string>

#include "engine/kits/KitWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kCard{0.97f, 0.97f, 0.98f, 1};
constexpr Color kInk{0.15f, 0.17f, 0.22f, 1};
constexpr Color kAgree{0.25f, 0.55f, 0.95f, 1};
constexpr Color kDecline{0.85f, 0.86f, 0.9f, 1};
constexpr Color kWhite{1, 1, 1, 1};
}  // namespace

ConsentDialog::ConsentDialog() : m_answer(std::make_shared<Answer>(Answer::None)) {}

void ConsentDialog::open() {
    // Closing first means a second open() replaces the old tree instead of leaving two persistent
    // ones.
    close();
    *m_answer = Answer::None;
    auto& scenes = SceneManager::get();
    GameObject* root = scenes.createObject(kObjectName);
    scenes.markPersistent(root);
    root->addComponent<Canvas>()->setSortingOrder(kSortingOrder);
    m_root = root;

    // The dimmed screen stops every tap to the game below.
    GameObject* screen = kitWidget(*root, "Screen", {0, 0}, {1, 1});
    screen->addComponent<Image>()->setColor(kDim);
    // Anchors are fractions of the parent, so the card takes 84% of the screen's width, and a
    // button 41% of the card's, about 34% of the screen.
    GameObject* card = kitWidget(*screen, "Card", {0.08f, 0.3f}, {0.92f, 0.7f});
    card->addComponent<Image>()->setColor(kCard);
    kitLabel(*card, "Title", {0.06f, 0.8f}, {0.94f, 0.95f}, "Your privacy", 64, kInk);
    kitLabel(*card, "Body", {0.06f, 0.36f}, {0.94f, 0.78f},
             "We and our partners use data\nto show ads and to measure\nhow the game is played.\nDo you agree?", 40,
             kInk);
    auto answer = m_answer;
    struct Choice {
        const char* name;
        const char* text;
        Vec2 min, max;
        Color face, ink;
        Answer value;
    };
    // Both buttons come from one table, so they differ only in place, colours and stored answer.
    for (const Choice& c :
         {Choice{"Decline", "Decline", {0.06f, 0.07f}, {0.47f, 0.27f}, kDecline, kInk, Answer::Decline},
          Choice{"Agree", "Agree", {0.53f, 0.07f}, {0.94f, 0.27f}, kAgree, kWhite, Answer::Agree}}) {
        GameObject* b = kitWidget(*card, c.name, c.min, c.max);
        b->addComponent<Image>()->setColor(c.face);
        // Copied out because the listener outlives the loop's temporary table; capturing c by
        // reference would dangle.
        const Answer value = c.value;
        b->addComponent<Button>()->addListener([answer, value] { *answer = value; });
        kitLabel(*b, "Label", {0, 0}, {1, 1}, c.text, 48, c.ink);
    }
}

void ConsentDialog::close() {
    if (GameObject* root = m_root.get(); root && !root->isDestroying()) GameObject::destroy(root);
    // Dropping the reference makes isOpen() false at once, although the objects last until the end
    // of the frame. An answer not yet taken survives until the next open().
    m_root.reset();
}

bool ConsentDialog::isOpen() const {
    GameObject* root = m_root.get();
    return root && !root->isDestroying();
}

ConsentDialog::Answer ConsentDialog::takeAnswer() {
    Answer a = *m_answer;
    *m_answer = Answer::None;
    return a;
}

}  // namespace engine
