/*
 * Looks up each listed name in the game's registry and reports misses as non-fatal test failures,
 * so one run shows them all.
 */
#include "support/registration_check.h"

#include <gtest/gtest.h>

#include "app/game.h"

namespace support {

void expectRegistered(const std::vector<RegisteredNames>& all) {
    for (const RegisteredNames& n : all) {
        const engine::TypeInfo* type = app::gameRegistry().find(n.type);
        if (!type) {
            ADD_FAILURE() << n.type << " is not registered";
            // Member lookups need the type, so the rest of this entry is skipped.
            continue;
        }
        for (const char* f : n.fields) EXPECT_NE(type->field(f), nullptr) << n.type << "." << f;
        for (const char* o : n.operations) EXPECT_NE(type->handler(o), nullptr) << n.type << "." << o;
        for (const char* r : n.routines) EXPECT_NE(type->routine(r), nullptr) << n.type << "." << r;
    }
}

}  // namespace support
