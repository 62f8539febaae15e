// The strict readers of the map editors' files: what they take, and everything else refused with
// the line it stands on, never read past the end or nested without bound.
#include <gtest/gtest.h>

#include <string>

#include "formats/json.h"
#include "formats/xml.h"

namespace {

TEST(XmlReader, ReadsElementsAttributesTextAndReferences)
{
    XmlNode root;
    std::string error;
    ASSERT_TRUE(XML_Parse("\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<a x='1' y=\"&lt;&amp;&gt;&quot;&apos;\">\n"
                          " <b z=\"&#65;&#x42;&#xe9;\"/>t&#10;u<c>v</c>\n</a>\n",
                          "x.xml", root, error))
        << error;
    EXPECT_EQ(root.name, "a");
    ASSERT_NE(root.Attribute("y"), nullptr);
    EXPECT_EQ(*root.Attribute("y"), "<&>\"'");
    EXPECT_EQ(root.Attribute("w"), nullptr);
    ASSERT_EQ(root.children.size(), 2u);
    // Character references come out as UTF-8: 65 and 0x42 are "A" and "B", and 0xE9 becomes the
    // two bytes C3 A9.
    EXPECT_EQ(*root.children[0].Attribute("z"), "AB\xC3\xA9");
    EXPECT_EQ(root.children[0].line, 3);
    EXPECT_EQ(root.children[1].text, "v");
    // An element's text joins the pieces around its children and leaves out the children's own:
    // "\n " before <b>, "t\nu" after it and "\n" after <c>. The newline between t and u comes from
    // &#10;.
    EXPECT_EQ(root.text, "\n t\nu\n");
    EXPECT_EQ(XML_Escape("<a & \"b\">"), "&lt;a &amp; &quot;b&quot;&gt;");
}

TEST(XmlReader, RefusesWhatMapEditorsDoNotWriteNamingTheLine)
{
    const struct {
        std::string text, message;
    } cases[] = {
        {"", "line 1: the file holds no element"},
        {"hello <a/>", "line 1: text before the first element"},
        {"<a>\n<!-- c -->\n</a>", "line 2: a comment"},
        {"<a>\n<![CDATA[x]]></a>", "line 2: a CDATA section"},
        {"<!DOCTYPE a>\n<a/>", "line 1: a document type"},
        {"<a>\n\n<?pi x?></a>", "line 3: a processing instruction"},
        {"<a>&copy;</a>", "the entity &copy; is not one of XML's own five"},
        {"<a>&#0;</a>", "names no character XML allows"},
        {"<a>&#xD800;</a>", "names no character XML allows"},
        {"<a>& b</a>", "an '&' that starts no entity"},
        {"<a>\n<b></c></a>", "line 2: </c> closes <b> of line 2"},
        {"<a x=\"1\" x=\"2\"/>", "<a> has two attributes x"},
        {"<a x=1/>", "an attribute's value must stand in quotes"},
        {"<a x=\"1\"y=\"2\"/>", "a space must stand between the attributes"},
        {"<a x=\"<\"/>", "a '<' inside an attribute value"},
        {"<a x=\"1", "an attribute value is never closed"},
        {"<a\n\n", "line 3: the tag <a> is never closed"},
        {"<a>\n<b>\n", "line 3: <b> (line 2) is never closed"},
        {"<a/><b/>", "something after the document's element"},
        {"<a>\x01</a>", "the control character 1"},
        {"<1a/>", "a name was expected"},
        {std::string(100, '<') + "a", "a name was expected"},
    };
    for (const auto &c : cases) {
        // Clipping the text keeps the row of 100 '<' characters from flooding the trace.
        SCOPED_TRACE(c.text.substr(0, 40));
        XmlNode root;
        std::string error;
        EXPECT_FALSE(XML_Parse(c.text, "x.xml", root, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Whatever the reason, an error must open with the file's name and a line, even for empty
        // input.
        EXPECT_EQ(error.rfind("x.xml: line ", 0), 0u) << error;
    }
    // None of the 200 elements is closed, so the input is also incomplete. The depth error must
    // come first, which shows that the reader stops at the limit instead of descending to the end.
    std::string deep;
    for (int i = 0; i < 200; i++)
        deep += "<a>";
    XmlNode root;
    std::string error;
    EXPECT_FALSE(XML_Parse(deep, "x.xml", root, error));
    EXPECT_NE(error.find("elements nested deeper than 64"), std::string::npos) << error;
}

TEST(JsonReader, ReadsEveryKindOfValue)
{
    JsonValue root;
    std::string error;
    ASSERT_TRUE(JSON_Parse("{\"a\": [1, -2.5e1, true, false, null],\n \"b\": \"x\\\"\\\\\\/\\n\\u00e9\\ud83d\\ude00\", \"c\": {}}",
                           "x.json", root, error))
        << error;
    ASSERT_EQ(root.kind, JsonValue::OBJECT);
    const JsonValue *a = root.Member("a");
    // Both this and the size check must hold before the items are indexed, so they end the test on
    // failure.
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->items.size(), 5u);
    EXPECT_EQ(a->items[1].number, -25);
    EXPECT_TRUE(a->items[2].boolean);
    EXPECT_EQ(a->items[4].kind, JsonValue::NUL);
    EXPECT_EQ(root.Member("b")->string, "x\"\\/\n\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(root.Member("b")->line, 2);
    EXPECT_EQ(root.Member("c")->kind, JsonValue::OBJECT);
}

TEST(JsonReader, RefusesWhatIsNotJsonNamingTheLine)
{
    const struct {
        std::string text, message;
    } cases[] = {
        {"", "a value was expected"},
        {"{\"a\":1,}", "an object's key must be a string"},
        {"[1,\n2,]", "line 2: a value was expected"},
        {"{\"a\":1 \"b\":2}", "a ',' or '}' was expected"},
        {"{\"a\":1, \"a\":2}", "the key \"a\" twice"},
        {"[01]", "a ',' or ']' was expected"},
        {"[1.]", "a number's fraction needs digits"},
        {"[1e]", "a number's exponent needs digits"},
        {"\"a\\qb\"", "the escape \\q is not one JSON has"},
        {"\"\\ud800\"", "half a character pair"},
        {"\"\\u0000\"", "a NUL character inside a string"},
        {"\"a\nb\"", "a control character inside a string"},
        {"\"abc", "a string is never closed"},
        {"[tru]", "a value was expected"},
        {"{} {}", "something after the document's value"},
        {std::string(200, '['), "values nested deeper than 64"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        JsonValue root;
        std::string error;
        EXPECT_FALSE(JSON_Parse(c.text, "x.json", root, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // As with the XML reader, the file's name and a line must come first in each refusal.
        EXPECT_EQ(error.rfind("x.json: line ", 0), 0u) << error;
    }
}

}  // namespace
