#pragma once
// The flag variant of the duel's counter: the followed child's country flag and name beside
// its count ("You" over the player).
#include <string>

#include "ui/KillSnackUI.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class CountryUI final : public KillSnackUI {
public:
    engine::Ref<engine::Image> countryIcon;
    engine::Ref<engine::Text> childNameTxt;
    static void describeFields(engine::Fields<CountryUI>& f);

    const std::string& countrySp() const { return m_countrySp; }
    const std::string& childName() const { return m_childName; }

protected:
    void OnFollow(BaseControl* character, bool player) override;

private:
    std::string m_countrySp;
    std::string m_childName;
};
