/*
 * Writes the table's text for a key into the object's Text, with ChangeLanguage as the one path
 * for enabling, a new key, new arguments and a language switch.
 */
#include "ui/LocalizedText.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/Localization.h"

void LocalizedText::describeFields(engine::Fields<LocalizedText>& f) { f.add("key", &LocalizedText::key); }

void LocalizedText::awake() { _text = gameObject().getComponent<engine::Text>(); }

void LocalizedText::onEnable() {
    // A disabled label is not registered, so the rewrite that follows makes up for a language
    // change it missed.
    Localization::AddText(this);
    ChangeLanguage();
}

void LocalizedText::onDisable() { Localization::RemoveText(this); }

void LocalizedText::ChangeLanguage() {
    // Without a Text, SetKey and SetArgs still store their values for a later rewrite.
    if (!_text) return;
    const std::string& text = Localization::GetString(key);
    if (m_args.empty()) {
        // Only a real change is written: labels are enabled again and again as panels show.
        if (_text->text() != text) _text->setText(text);
        return;
    }
    std::string out = Localization::Fill(text, m_args);
    if (_text->text() != out) _text->setText(std::move(out));
}

void LocalizedText::SetKey(std::string newKey) {
    key = std::move(newKey);
    ChangeLanguage();
}

void LocalizedText::SetArgs(std::vector<std::string> args) {
    m_args = std::move(args);
    ChangeLanguage();
}
