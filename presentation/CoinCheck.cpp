#include "presentation/CoinCheck.h"

#include "characters/BaseControl.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/time/DelayedCalls.h"

void CoinCheck::onTriggerEnter(engine::Collider& other) {
    // 1. The player's character only; and a coin pays once, though its removal waits for the
    //    frame's end and a second contact may come first.
    if (m_taken) return;
    const BaseControl* character = other.gameObject().getComponent<BaseControl>();
    if (!character || !character->IsLocalPlayer.Value()) return;
    m_taken = true;
    // 2, 3. The sparkle goes back to the pool a moment later, wherever the coin went.
    engine::ObjectPool& pool = engine::ObjectPool::get();
    if (engine::GameObject* effect = pool.Spawn(kEffect, transform().position())) {
        engine::Ref<engine::GameObject> ref(effect);
        engine::DelayedCalls::get().add(nullptr, kEffectSeconds,
                                        [ref] { engine::ObjectPool::get().Despawn(ref.get()); });
    }
    // 4, 5.
    Messenger::Broadcast<int>(ConstDefine::Listener::AddCoinValue, 1);
    engine::GameObject::destroy(&gameObject());
}
