#include "engine/ui/Image.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiFieldCodecs.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

void Image::describeFields(Fields<Image>& f) {
    f.add("sprite", &Image::m_sprite)
        .add("color", &Image::m_color)
        .add("fillAmount", &Image::m_fillAmount)
        .add("fillMethod", &Image::m_fillMethod)
        .add("raycastTarget", &Image::m_raycastTarget);
}

// The field table writes the member directly, so reading clamps as well as setting.
float Image::fillAmount() const { return clamp01(m_fillAmount); }
void Image::setFillAmount(float amount) { m_fillAmount = clamp01(amount); }

FillMethod Image::fillMethod() const {
    int v = static_cast<int>(m_fillMethod);
    return v >= 0 && v <= static_cast<int>(FillMethod::Radial360) ? m_fillMethod : FillMethod::None;
}

}  // namespace engine
