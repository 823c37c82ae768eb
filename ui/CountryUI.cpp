/*
 * Fills in the flag and name of a label when it is given a character to follow, taking both from
 * CountryManager, which gives the same character the same pair on later calls.
 */
#include "ui/CountryUI.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/CountryManager.h"
#include "ui/Localization.h"

void CountryUI::describeFields(engine::Fields<CountryUI>& f) {
    f.add("fllowObject", &KillSnackUI::fllowObject)
        .add("countryIcon", &CountryUI::countryIcon)
        .add("childNameTxt", &CountryUI::childNameTxt);
}

void CountryUI::OnFollow(BaseControl* character, bool player) {
    // The player asks for position 6, or the last flag if there are fewer; -1 draws from the
    // pools.
    const CountryManager::PlayerInfo& info =
        CountryManager::Instance()->GetInfo(character, player ? CountryManager::kPlayerCountry : -1);
    m_countrySp = info.countryIcon;
    m_childName = info.name;
    if (engine::Image* img = countryIcon.get()) img->setSprite(m_countrySp);
    // The player's "You" is shown in the player's language; the rivals' names are names.
    if (engine::Text* t = childNameTxt.get()) t->setText(player ? Localization::GetString("You") : m_childName);
}
