#include "characters/BaseControl.h"

#include "engine/scene/GameObject.h"
#include "match/GameManager.h"

BaseControl::BaseControl() {
    IsLocalPlayer.OnChange += [this] {
        GameManager* gm = GameManager::Instance();
        if (IsLocalPlayer.Value())
            gm->setLocalPlayer(this);
        else
            gm->setLocalPlayer(nullptr);
    };
}

void BaseControl::awake() {
    // Every child and animal writes itself here, so the last one created holds it.
    if (!IsSnack()) GameManager::Instance()->setChildPlayer(this);
    if (m_localPlayerFlag) IsLocalPlayer.SetValue(true);
}

void BaseControl::start() { GameManager::Instance()->SnackList().push_back(this); }

std::string_view LogName(const BaseControl* c) { return c ? std::string_view(c->gameObject().name()) : "null"; }
