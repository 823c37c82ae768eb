/*
 * Fills the tag's flag and name once at start, then moves it along with the followed object every
 * frame until that object is missing or inactive.
 */
#include "ui/SnackHeadUI.h"

#include "characters/BaseControl.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/CountryManager.h"

void SnackHeadUI::describeFields(engine::Fields<SnackHeadUI>& f) {
    f.add("fllowObject", &SnackHeadUI::fllowObject)
        .add("countryImg", &SnackHeadUI::countryImg)
        .add("snackName", &SnackHeadUI::snackName)
        .add("canFollow", &SnackHeadUI::canFollow);
}

void SnackHeadUI::start() {
    engine::GameObject* followed = fllowObject.get();
    const BaseControl* character = followed ? followed->getComponent<BaseControl>() : nullptr;
    // Read only here, so a name or flag that changes later does not reach the tag.
    const CountryManager::PlayerInfo& info = CountryManager::Instance()->GetInfo(character, -1);
    if (engine::Image* img = countryImg.get()) img->setSprite(info.countryIcon);
    if (engine::Text* t = snackName.get()) t->setText(info.name);
}

void SnackHeadUI::update() {
    // With canFollow off the tag neither moves nor hides.
    if (!canFollow) return;
    engine::GameObject* followed = fllowObject.get();
    // Eaten (or gone): the tag goes for good, a revive does not bring it back.
    if (!followed || !followed->activeInHierarchy()) {
        gameObject().setActive(false);
        return;
    }
    // Only y is raised: an object at height 0.5 puts the tag at 1.8.
    transform().setPosition(followed->transform().position() + engine::Vec3{0, kLift, 0});
}
