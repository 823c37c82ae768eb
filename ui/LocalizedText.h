#pragma once
// A label that follows the player's language: the Text on the same object shows the table's
// text for `key` (with "{0}", "{1}"... filled from SetArgs) from the moment it is enabled, and
// again whenever the language changes while it is enabled.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {
class Text;
}

class LocalizedText final : public engine::Component {
public:
    std::string key;
    static void describeFields(engine::Fields<LocalizedText>& f);

    /// Sets the label to the text of `key` in the current language.
    void ChangeLanguage();
    /// Another key (a label that shows one of several texts); rewrites the label.
    void SetKey(std::string newKey);
    /// The values of "{0}", "{1}"... (a share, a count); rewrites the label.
    void SetArgs(std::vector<std::string> args);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    engine::Text* _text = nullptr;
    std::vector<std::string> m_args;
};
