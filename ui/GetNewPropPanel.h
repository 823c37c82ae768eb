#pragma once
// The prop reward in the showroom scene after the wins on saved levels 6 (the hammer) and 7
// (the pepper): the pick-up spins in front of the camera under a light, with its name. Taken
// for a rewarded video or declined after three seconds; both lead on the same way, to the skin
// reward when the bar was just completed, else back to the level and its win panel. Nothing
// about the prop is stored. The match is held (canRunGame false) while it is open.
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/time/DelayedCalls.h"
#include "ui/PanelComponent.h"
#include "ui/ShowroomCanvas.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class GetNewPropPanel final : public PanelComponent {
public:
    void OnEnter() override;
    void OnExit() override;

    /// The axes the prop spins about: the world's vertical, or its own (tilted) up axis.
    enum class Space { World, Self };

    engine::GameObject* showProp() const { return m_showProp.get(); }
    Space space() const { return m_space; }

    // --- template fields ---
    engine::TemplateRef hammerPrefab;
    engine::TemplateRef pepperPrefab;
    std::string hammerSp;               ///< name picture of the hammer
    std::string pepperSp;               ///< name picture of the pepper
    std::string hammerName = "Hammer";  ///< caption over the name picture (a localization key)
    std::string pepperName = "Pepper";
    float rotateSp = 100.0f;  ///< spin, degrees per second of unscaled time
    engine::TemplateRef lightPrefab;
    static void describeFields(engine::Fields<GetNewPropPanel>& f);

protected:
    void awake() override;
    void update() override;

private:
    void OnGet();
    void Continue();
    bool IsOpen() const;
    void ShowName(const std::string& sprite, const std::string& caption);

    Space m_space = Space::World;
    engine::Ref<engine::GameObject> m_showProp;
    engine::Ref<engine::GameObject> m_highLight;
    ShowroomCanvas canvas;
    bool m_open = false;
    engine::DelayedCalls::Handle m_declineCall = 0;

    // Bound by position from the template's binding list, in this order.
    engine::Image* m_Img_PropName = nullptr;
    engine::Button* m_Btn_get = nullptr;
    engine::Button* m_Btn_lose = nullptr;
};
