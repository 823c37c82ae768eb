#pragma once
// A fading group: fades everything below it together and can turn input off for all of it at
// once (a panel fading out must not take taps).
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class Fields;

class CanvasGroup final : public Component {
public:
    static void describeFields(Fields<CanvasGroup>& f);

    /// 0..1; values from a template are clamped when read, too.
    float alpha() const;
    void setAlpha(float alpha);
    bool interactable() const { return m_interactable; }
    void setInteractable(bool on) { m_interactable = on; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void setBlocksRaycasts(bool on) { m_blocksRaycasts = on; }

    /// Whether input may reach `object`: no enabled group on it or above it turns input off.
    static bool allowsInput(const GameObject& object);
    /// Whether every enabled group on `object` or above it has some alpha left.
    static bool allVisible(const GameObject& object);

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

}  // namespace engine
