/*
 * Checks the XML reader by parsing short documents built in the code and querying the result.
 * Document::parse gives a document, or nothing plus a reason; select returns the nodes at a path
 * from the root, and a node offers its attributes, children and inner text. The number parser is
 * tested apart, with a table of texts and expected values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/xml.h"

namespace {

struct IntCase {
    const char* text;
    std::optional<short> value;
};

class Int16Parse : public ::testing::TestWithParam<IntCase> {};

TEST_P(Int16Parse, ReadsDecimalTextInRangeOnly) {
    EXPECT_EQ(xml::parseInt16(GetParam().text), GetParam().value);
}

// The rows cover both ends of the 16-bit range and one step past each: 32767 is read, 32768 gives
// nothing. Space around the number and a leading plus are accepted, but the rest of the text must
// belong to the number, so 1.5 is refused.
INSTANTIATE_TEST_SUITE_P(Table, Int16Parse,
                         ::testing::Values(IntCase{"1", 1}, IntCase{" 42\n", 42}, IntCase{"+7", 7},
                                           IntCase{"-32768", -32768}, IntCase{"32767", 32767},
                                           IntCase{"32768", std::nullopt}, IntCase{"-32769", std::nullopt},
                                           IntCase{"99999999999999999999", std::nullopt},
                                           IntCase{"", std::nullopt}, IntCase{"-", std::nullopt},
                                           IntCase{"1.5", std::nullopt}, IntCase{"0x10", std::nullopt},
                                           IntCase{"--1", std::nullopt}, IntCase{"1 2", std::nullopt},
                                           IntCase{"x2", std::nullopt}));

TEST(Xml, SelectsElementsByPathInDocumentOrder) {
    auto doc = xml::Document::parse(
        "<games><count id='9'/><game id='1'/><other><game id='nested'/></other><count id='3'/>"
        "<game id='2'/></games>");
    ASSERT_TRUE(doc);
    const auto counts = doc->select("games/count");
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[1].attribute("id"), "3");
    const auto games = doc->select("games/game");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].attribute("id"), "1");
    EXPECT_EQ(games[1].attribute("id"), "2");
    // A path starts at the root element, so game alone finds nothing here.
    EXPECT_TRUE(doc->select("game").empty());
    EXPECT_TRUE(doc->select("feed/game").empty());
}

TEST(Xml, NamesAreExactAndInnerTextJoinsEveryPiece) {
    auto doc = xml::Document::parse(
        "<games><game ID='1' id='2'><link>lower</link><Link>upper</Link>"
        "<promoText>Sky <b>Taxi</b><![CDATA[ & more]]></promoText><empty/></game></games>");
    ASSERT_TRUE(doc);
    const xml::Node game = doc->select("games/game").at(0);
    EXPECT_EQ(game.attribute("id"), "2");
    EXPECT_EQ(game.attribute("Id"), std::nullopt);
    EXPECT_EQ(game.child("Link")->innerText(), "upper");
    // The pieces are joined in document order, and the CDATA section keeps its bare & as it is.
    EXPECT_EQ(game.child("promoText")->innerText(), "Sky Taxi & more");
    EXPECT_EQ(game.child("empty")->innerText(), "");
    EXPECT_FALSE(game.child("thumbURL"));
}

TEST(Xml, NodesOutliveTheirDocumentObject) {
    std::optional<xml::Node> kept;
    {
        auto doc = xml::Document::parse("<games><game id='5'><Link>x</Link></game></games>");
        ASSERT_TRUE(doc);
        // The document object dies at the end of this block, so the node has to keep the parsed
        // tree alive itself.
        kept = doc->select("games/game").at(0);
    }
    EXPECT_EQ(kept->child("Link")->innerText(), "x");
}

class Malformed : public ::testing::TestWithParam<const char*> {};

TEST_P(Malformed, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(xml::Document::parse(GetParam(), &error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Malformed,
                         ::testing::Values("", "just text", "<games>", "<games></game>",
                                           "<games id='1></games>", "<games><game id='1' id='2'/></games>",
                                           "<a/><b/>", "\xff\xfe<"));

TEST(Xml, DeepNestingParsesWithoutExhaustingTheStack) {
    std::string text;
    // Parsing, selecting, collecting text and freeing the tree all meet this depth, so none of
    // them may recurse once per level.
    for (int i = 0; i < 200000; ++i) text += "<a>";
    text += "deep";
    for (int i = 0; i < 200000; ++i) text += "</a>";
    auto doc = xml::Document::parse(text);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->select("a").at(0).innerText(), "deep");
}

}  // namespace
