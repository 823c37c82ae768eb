#pragma once
// A swing tied to a piece of furniture: its bodies hang still until that piece is flipped, then
// they are let go and the last one is pushed off.
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class QiuQianListener : public engine::Component {
public:
    // --- scene fields ---
    /// The furniture piece it waits for.
    engine::Ref<engine::GameObject> listenerGo;
    /// Its bodies; the last one takes the push.
    std::vector<engine::Ref<engine::Rigidbody>> rigis;

    static constexpr float kPush = 600.0f;

    bool Released() const { return m_released; }
    /// "ChargeObject": a piece was flipped.
    void OnChargeObject(engine::GameObject* go);

    static void describeFields(engine::Fields<QiuQianListener>& f) {
        f.add("listenerGo", &QiuQianListener::listenerGo).add("rigis", &QiuQianListener::rigis);
    }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    bool m_listening = false;
    bool m_released = false;
};
