/*
 * Checks the XML document type in both directions: parsing text into elements that can be walked
 * and read, and building a tree that is written back as text. The reading tests cover missing
 * elements, white space, entities and malformed input, and the writing tests compare exact output
 * and then parse it again. All tests run on one fixture because the white space switch is static
 * and would otherwise carry over from test to test.
 */
#include "rt/xml/Document.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using rt::xml::Document;
using rt::xml::Element;

namespace {

class DocumentTest : public ::testing::Test {
protected:
    // Runs even after a fatal assertion, so a test that turns the switch on cannot change how
    // later tests parse.
    void TearDown() override { Document::setKeepWhitespace(false); }
};

TEST_F(DocumentTest, WalksElementsAttributesAndText)
{
    const auto doc = Document::parse(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Game><Setting><Version>101</Version><GameType>スパイダー</GameType></Setting>"
        "<Scene><Version> 102x</Version><Command Type=\"4\" Mute=\"TRUE\"><Caption>a<![CDATA[<b>]]>c</Caption></Command>"
        "<!-- a note --><Command Type=\"81\"/></Scene></Game>");
    const Element root = doc.root();
    EXPECT_EQ(root.name(), "Game");
    EXPECT_EQ(root.children().size(), 2u);
    EXPECT_EQ(root.child("Setting").child("GameType").text(), "スパイダー");
    EXPECT_EQ(root.child("Setting").child("Version").integer(), 101);

    const Element scene = root.child("Scene");
    // The text is \" 102x\", and integer() takes the leading number and ignores the letter after
    // it.
    EXPECT_EQ(scene.child("Version").integer(), 102);
    const auto commands = scene.children("Command");
    // The comment between the two commands adds no element.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].attribute("Type"), "4");
    // Attributes come back in the order they were written.
    EXPECT_EQ(commands[0].attributes(), (std::vector<std::pair<std::string, std::string>>{{"Type", "4"}, {"Mute", "TRUE"}}));
    // The CDATA section joins the text around it, and its markup characters stay plain text.
    EXPECT_EQ(commands[0].child("Caption").text(), "a<b>c");
    EXPECT_EQ(commands[1].attribute("Mute"), std::nullopt);

    // A lookup that finds nothing gives an empty element that can itself be searched, so a chain
    // of child() calls needs no check at each link; reads on it give empty text or no value.
    const Element missing = root.child("Scene").child("Nothing").child("Deeper");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.text(), "");
    EXPECT_EQ(missing.integer(), std::nullopt);
    EXPECT_TRUE(missing.children().empty());
    EXPECT_EQ(missing.attribute("Type"), std::nullopt);
}

TEST_F(DocumentTest, WhitespaceSwitchBothWays)
{
    const std::string text = "<data>\r\n <handle>  Jo Bloggs \t</handle>\r\n <empty>   </empty>\r\n</data>";
    const auto trimmed = Document::parse(text);
    EXPECT_EQ(trimmed.root().child("handle").text(), "Jo Bloggs");
    EXPECT_EQ(trimmed.root().child("empty").text(), "");
    // With the switch off, the line breaks and indents between child elements do not count as text
    // of the parent.
    EXPECT_EQ(trimmed.root().text(), "");

    Document::setKeepWhitespace(true);
    const auto kept = Document::parse(text);
    EXPECT_EQ(kept.root().child("handle").text(), "  Jo Bloggs \t");
    EXPECT_EQ(kept.root().child("empty").text(), "   ");
    EXPECT_EQ(kept.root().text(), "\n \n \n");   // line ends normalised to LF, as XML reads them
    // The switch acts on later parses only.
    EXPECT_EQ(trimmed.root().child("handle").text(), "Jo Bloggs");
}

TEST_F(DocumentTest, MalformedTextIsRefusedWithAShortMessage)
{
    // In turn: nothing at all, no element, an unclosed element, mismatched and badly nested tags,
    // an unquoted attribute value and two roots.
    for (const char* bad : {"", "   ", "just text", "<a>", "<a></b>", "<a><b></a>", "<a x=1/>", "<a/><b/>"}) {
        try {
            Document::parse(bad);
            ADD_FAILURE() << "parsed: " << bad;
        } catch (const std::runtime_error& e) {
            // rfind with position 0 can only match at the start, so this is a prefix test.
            EXPECT_EQ(std::string(e.what()).rfind("XML parse error", 0), 0u) << e.what();
        }
    }
}

TEST_F(DocumentTest, OnlyPredefinedEntitiesAreExpanded)
{
    const auto doc = Document::parse(
        "<!DOCTYPE data [\n"
        "  <!ENTITY boom \"BOOM\">\n"
        "  <!ENTITY ext SYSTEM \"file:///etc/passwd\">\n"
        "  <!ENTITY lol \"&boom;&boom;&boom;&boom;\">\n"
        "]>\n"
        "<data><a>&boom;&ext;&lol;</a><b>&amp;&lt;&gt;&quot;&apos;&#x41;&#66;</b></data>");
    EXPECT_EQ(doc.root().name(), "data");
    // Entities declared in the document type stay as written: neither the external file nor the
    // nested entity is expanded.
    EXPECT_EQ(doc.root().child("a").text(), "&boom;&ext;&lol;");
    // Character references work in both bases: hexadecimal 41 is A and decimal 66 is B.
    EXPECT_EQ(doc.root().child("b").text(), "&<>\"'AB");
}

TEST_F(DocumentTest, ALeadingByteOrderMarkIsDropped)
{
    EXPECT_EQ(Document::parse("\xEF\xBB\xBF<Game><Setting/></Game>").root().name(), "Game");
}

TEST_F(DocumentTest, BuildsTheStoredRecordEnvelope)
{
    Document doc("data");
    // The element refers into the document, so what is appended through it shows up in
    // doc.toString().
    Element root = doc.root();
    root.appendChild("BGM").setText("true");
    root.appendChild("handle").setText("Jo & <co>");
    root.appendChild("status").setAttribute("time", "1200").setAttribute("moves", "3");
    root.appendChild("game");
    const std::string text = doc.toString();
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<data><BGM>true</BGM><handle>Jo &amp; &lt;co&gt;</handle>"
              "<status time=\"1200\" moves=\"3\"></status><game></game></data>");
    const auto back = Document::parse(text);
    EXPECT_EQ(back.root().child("handle").text(), "Jo & <co>");
    EXPECT_EQ(back.root().child("status").attribute("moves"), "3");
    // An element without content is written as an open and a close tag, not in the short form.
    EXPECT_EQ(Document("data").toString(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data></data>");
    EXPECT_EQ(root.child("handle").toString(), "<handle>Jo &amp; &lt;co&gt;</handle>");
    // Quotation marks are left alone when text is escaped.
    EXPECT_EQ(Document::escape("Jo & <co> \"q\""), "Jo &amp; &lt;co&gt; \"q\"");
}

TEST_F(DocumentTest, SetTextReplacesWhatWasThere)
{
    auto doc = Document::parse("<data><a>old<b/>text</a></data>");
    Element a = doc.root().child("a");
    // Replaces the child element as well as the text on both sides of it.
    a.setText("new");
    EXPECT_EQ(a.text(), "new");
    EXPECT_TRUE(a.children().empty());
}

}
