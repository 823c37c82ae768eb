#pragma once
// The small progress bars over the characters that charge furniture: one per non-snake
// character, in registration order (its ChildIndex), shown while it charges.
#include <vector>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

class ChargeUIManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> ChargeUIList;
    std::vector<engine::Ref<engine::GameObject>> fillList;

    void OnChargeState(int index, bool shown, engine::Vec3 pos);
    void OnChargeValue(int index, float value, engine::Vec3 pos);

protected:
    void start() override;
    void onDisable() override;

private:
    engine::Routine Build();
    bool m_listening = false;
};
