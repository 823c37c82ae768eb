#pragma once
// A sprite tinted by a colour, optionally drawn only in part (a countdown bar, a radial timer).
#include <string>
#include <utility>

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class Fields;

/// How a partly filled image is cut. Stored as its number in templates.
enum class FillMethod : int { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

class Image final : public Component {
public:
    static void describeFields(Fields<Image>& f);

    /// Resource path of the sprite ("" draws a plain rectangle of the colour).
    const std::string& sprite() const { return m_sprite; }
    void setSprite(std::string path) { m_sprite = std::move(path); }
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
    /// The drawn share, 0..1. Values from a template are clamped when read, too.
    float fillAmount() const;
    void setFillAmount(float amount);
    /// None when a template holds a number that names no method.
    FillMethod fillMethod() const;
    void setFillMethod(FillMethod method) { m_fillMethod = method; }
    /// Whether taps on it stop here (false: they fall through to what is below).
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool on) { m_raycastTarget = on; }

private:
    std::string m_sprite;
    Color m_color{};
    float m_fillAmount = 1.0f;
    FillMethod m_fillMethod = FillMethod::None;
    bool m_raycastTarget = true;
};

}  // namespace engine
