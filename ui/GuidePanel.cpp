/*
 * Shows one tutorial image at a time, moves it between screen slots as the match goes on, and
 * hides it when its reading time is up. No index of the current hint is stored: ShownHint derives
 * it from which image is active, and both HideAllString and update rely on that. SetGuideString
 * restarts the timer and picks the first slot, then update takes over on each frame.
 */
#include "ui/GuidePanel.h"

#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ComponentAutoBindTool.h"
#include "engine/ui/Image.h"

void GuidePanel::awake() {
    AllTextList.clear();
    // Null entries are kept, since dropping one would shift the later images away from their hint
    // numbers.
    if (auto* bind = gameObject().getComponent<engine::ComponentAutoBindTool>())
        for (size_t i = 0; i < bind->size(); ++i) AllTextList.push_back(bind->get<engine::Image>(i));
    for (engine::Image* hint : AllTextList) {
        if (!hint) continue;
        engine::Ref<engine::GameObject> obj(&hint->gameObject());
        // Yoyo runs the scale from 1 to 0.8 and back, 0.5 s each way, so a full pulse takes one
        // second. The callback holds a Ref and checks it, so a destroyed image is not touched.
        engine::Tweens::get().start(this,
                                    {.from = 1.0f,
                                     .to = kPulseScale,
                                     .seconds = kPulseSeconds,
                                     .ease = engine::Ease::Linear,
                                     .loop = engine::Loop::Yoyo,
                                     .target = &hint->transform()},
                                    [obj](float v) {
                                        if (auto* o = obj.get()) o->transform().setLocalScale({v, v, 1});
                                    });
    }
    HideAllString();
}

// Hints 0 and 4 speak to the child; every other number, even one out of range, gives the snack
// side.
ChildOrSnack GuidePanel::HintSide(int hint) {
    return hint == CatchTheSnack || hint == KickOverTable ? ChildOrSnack::Child : ChildOrSnack::Snack;
}

// The names must stay in the order of the Hint enum; a number outside it gives an empty string.
const char* GuidePanel::HintName(int hint) {
    static const char* const kNames[] = {"CatchTheSnack",     "DontBeCaught",  "EscapeNow",
                                         "HideUnderTheTable", "KickOverTable", "EscapeToTheExit"};
    return hint >= 0 && hint < static_cast<int>(std::size(kNames)) ? kNames[hint] : "";
}

void GuidePanel::HideAllString() {
    // Read before the loop, because afterwards no image is active and the name for the log would
    // be lost. A call with nothing on show logs nothing.
    const int shown = ShownHint();
    for (engine::Image* hint : AllTextList) SetShown(hint, false);
    if (auto& log = engine::EventLog::get(); shown >= 0 && log.enabled())
        log.write("hint", engine::Json{{"op", "hide"}, {"name", HintName(shown)}});
}

void GuidePanel::SetGuideString(int dataIndex) {
    // Hiding comes before the range check, so a bad index also clears the hint that was up.
    HideAllString();
    if (dataIndex < 0 || static_cast<size_t>(dataIndex) >= AllTextList.size()) {
        engine::log::error("Out of AllTextList Range");
        return;
    }
    engine::Image* hint = AllTextList[static_cast<size_t>(dataIndex)];
    if (!hint) return;
    m_shownFor = 0;
    HintSlot::Gather(m_boxes);
    m_slot = HintSlot::Choose(m_boxes, HintSlot::Upper);
    // Placed before it is shown, so the hint does not appear at its previous position first.
    HintSlot::Place(hint->gameObject(), m_slot);
    SetShown(hint, true);
    if (auto& log = engine::EventLog::get(); log.enabled())
        log.write("hint", engine::Json{{"op", "show"}, {"name", HintName(dataIndex)}});
}

void GuidePanel::update() {
    const int shown = ShownHint();
    if (shown < 0) return;
    // Read: it goes, and leaves the room to the match.
    m_shownFor += engine::Time::deltaTime();
    if (m_shownFor >= kReadSeconds) {
        HideAllString();
        return;
    }
    // It moves out of the way of the player and the snakes.
    HintSlot::Gather(m_boxes);
    // The search starts from the current slot here, whereas a new hint starts from Upper.
    m_slot = HintSlot::Choose(m_boxes, m_slot);
    HintSlot::Place(AllTextList[static_cast<size_t>(shown)]->gameObject(), m_slot);
}

// Returns the lowest active index. activeSelf ignores the parents, so a hint still counts as shown
// while the panel itself is inactive.
int GuidePanel::ShownHint() const {
    for (size_t i = 0; i < AllTextList.size(); ++i)
        if (AllTextList[i] && AllTextList[i]->gameObject().activeSelf()) return static_cast<int>(i);
    return -1;
}
