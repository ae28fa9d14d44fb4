/*
 * Starts the marker unassigned, whatever value Assigned held before.
 */
#include "levels/scenery/ponit.h"

#include "platform/describe.h"

void Ponit::onFirstFrame() {
    Assigned = false;
}

void Ponit::describe(engine::Describe<Ponit>& d) {
    d.field("Assigned", &Ponit::Assigned);
}
