/*
 * Looks up both promo view types by name in the game's registry and checks that fields, a handler
 * and a routine are found under their expected names, with one field name differing by type.
 */
#include <gtest/gtest.h>

#include "monetisation/promo_views.h"
#include "support/test_world.h"

namespace {

struct ViewCase {
    const char* type;
    const char* labelField;
};

class PromoViewRegistration : public ::testing::TestWithParam<ViewCase> {};

TEST_P(PromoViewRegistration, EveryFieldAndOperationHasItsName) {
    const engine::TypeInfo* t = app::gameRegistry().find(GetParam().type);
    // The checks below dereference the type, so an unknown one stops the test.
    ASSERT_TRUE(t);
    for (const char* f :
         {"promoText", "thumbURL", "link", GetParam().labelField, "crossPromoXMLUrlIOS",
          "crossPromoXMLUrlWeb", "crossPromoXMLUrlAndroid", "promoImage", "countAds", "pickGame"})
        EXPECT_TRUE(t->field(f)) << f;
    EXPECT_TRUE(t->handler("goPromoGame"));
    EXPECT_TRUE(t->routine("setThumb"));
    EXPECT_FALSE(t->field("network"));
}

INSTANTIATE_TEST_SUITE_P(Table, PromoViewRegistration,
                         ::testing::Values(ViewCase{"PromoBanner", "bannerText"},
                                           ViewCase{"PromoIcon", "gameName"}));

}  // namespace
