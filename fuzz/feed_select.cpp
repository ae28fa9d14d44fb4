// The promotion feed: XML text read into the count and the picked game, as the overlay and the views
// do, for every pick of the rotation.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "monetisation/promo_feed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto doc = xml::Document::parse(text);
    if (!doc) return 0;
    int countAds = 3;
    if (!promo_feed::readCount(doc->select("games/count"), countAds)) return 0;
    const auto games = doc->select("games/game");
    for (int pick = 1; pick <= std::min(countAds, 8); ++pick)
        promo_feed::select(games, pick, "com.mission120");
    return 0;
}
