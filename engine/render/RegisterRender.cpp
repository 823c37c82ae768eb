/*
 * Adds three component types to the registry it is handed, each under a string equal to its class
 * name, through addOnce.
 */
#include "engine/render/RegisterRender.h"

#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/ScreenMaterial.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.addOnce<Camera>("Camera");
    registry.addOnce<ScreenMaterial>("ScreenMaterial");
    registry.addOnce<ContactShadow>("ContactShadow");
}

}  // namespace engine
