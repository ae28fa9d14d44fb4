/*
 * When something tagged Water enters the trigger, the Airplane object is switched off and the
 * BibgBang object on; other colliders are ignored.
 */
#include "levels/vehicles/plane/plane_body_detect_water_to_explode.h"

#include "levels/level_actions.h"
#include "platform/describe.h"

void PlaneBodyDetectWaterToExplode::onTriggerEnter(engine::Collider& other) {
    if (!levels::tagged(other, "Water")) return;
    levels::setActive(Airplane, false);
    levels::setActive(BibgBang, true);
}

void PlaneBodyDetectWaterToExplode::describe(engine::Describe<PlaneBodyDetectWaterToExplode>& d) {
    d.field("Airplane", &PlaneBodyDetectWaterToExplode::Airplane)
        .field("BibgBang", &PlaneBodyDetectWaterToExplode::BibgBang);
}
