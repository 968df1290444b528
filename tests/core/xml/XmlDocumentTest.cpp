/*
 * Tests for cXmlDocument's reading and writing. A table of edge cases checks which texts ParseText
 * accepts and the exact tree each one leaves behind. The write tests compare SaveToString and
 * WriteElement output byte for byte, then check that the writer's output reads back to the same
 * tree. The node tests move subtrees into and out of documents and swap trees between them, so
 * that memory the document owns is handled correctly whichever side ends first. Trees are compared
 * through DumpXml, which gives each node's name, value, attributes and children.
 */
#include "engine/core/xml/cXmlDocument.h"
#include "engine/core/xml/cXmlParser.h"
#include "tests/core/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One table row: a label that names the row in failure messages, the input bytes, the expected
// ParseText verdict and the expected dump.
struct ParseCase
{
    const char* label;
    std::string input;
    bool ok;
    const char* dump; // tree after the parse (a failed parse leaves the root named "keep" and empty)
};

TEST(XmlParse, EdgeCaseTable)
{
    // In the expected dumps a node is written as its quoted name, then {value}, [attributes] and
    // (children). Some rules the rows fix: &rt; reads as > while &gt; stays literal. In
    // attributes, &#xD;&#xA; and a lone &#xA; become a line feed, but a lone &#xD; stays. In text,
    // both stay as written. &amp; is decoded after the others, so &amp;lt; yields &lt;. A second
    // top-level element renames the root and appends to it, so <a x><b/></a><c y><d/></c> gives
    // 'c' with x, y, b and d.
    const ParseCase cases[] = {
        // A text without a whole root element was emptied or cut off: read as far as it went it would pass for a
        // smaller document.
        {"empty input fails", "", false, "'keep'"},
        {"declaration and white space only fails", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n \t\r\n", false, "'keep'"},
        {"root closed by the very last byte", "<a><b/></a>", true, "'a'('b')"},
        {"empty root closed by the very last byte", "<a x=\"1\"/>", true, "'a'['x'='1']"},
        {"byte-order mark before the root", "\xEF\xBB\xBF<a x=\"1\"/> ", true, "'a'['x'='1']"},
        {"empty element with blank before />", "<a / > ", true, "'a'"},
        {"attributes keep order and duplicates", "<a k=\"1\" j=\"2\" k=\"3\"/> ", true, "'a'['k'='1','j'='2','k'='3']"},
        {"children in document order", "<r><b/><a/><b/></r> ", true, "'r'('b' 'a' 'b')"},
        {"text trimmed, inner blanks kept", "<a>\n\t  two  words \r\n</a> ", true, "'a'{'two  words'}"},
        {"text of blanks only becomes empty", "<a>   </a> ", true, "'a'"},
        {"bytes above 0x7F are text", "<a>\xC3\xA9</a> ", true, "'a'{'\xC3\xA9'}"},
        {"&rt; reads as >, &gt; stays", "<a v=\"&rt;&gt;\">&rt;&gt;&lt;&quot;&amp;</a> ", true,
         "'a'{'>&gt;<\"&'}['v'='>&gt;']"},
        {"attribute line feed entities", "<a v=\"1&#xD;&#xA;2&#xA;3&#xD;4\"/> ", true, "'a'['v'='1\n2\n3&#xD;4']"},
        {"text keeps &#xD;&#xA; as written", "<a>1&#xD;&#xA;2</a> ", true, "'a'{'1&#xD;&#xA;2'}"},
        {"&amp; is decoded last", "<a v=\"&amp;lt;&amp;#xA;\">&amp;quot;</a> ", true, "'a'{'&quot;'}['v'='&lt;&#xA;']"},
        {"an & that starts no entity stays, the bytes around entities stay in order",
         "<a v=\"a&b &amp; c&&lt;d&\">x & y &rt; z&</a> ", true, "'a'{'x & y > z&'}['v'='a&b & c&<d&']"},
        {"entities in a long value, one at each end", "<a v=\"&quot;a value longer than a short string&quot;\"/> ",
         true, "'a'['v'='\"a value longer than a short string\"']"},
        {"quoted value holds < > / and line feeds", "<a v=\"</x>\n/\"/> ", true, "'a'['v'='</x>\n/']"},
        {"bytes between = and the quote are skipped", "<a v= junk\"1\"/> ", true, "'a'['v'='1']"},
        {"comment before and inside", "<!-- c <b> --><a><!-- x --><b/></a> ", true, "'a'('b')"},
        {"comment closed inside its own token", "<!---->\n<a/> ", true, "'a'"},
        {"declaration anywhere is skipped", "<a><?xml version=\"1.0\"?><b/></a> ", true, "'a'('b')"},
        {"cut off inside an element fails", "<a><b x=\"1\"><c>text", false, "'keep'"},
        {"cut off inside a quoted value fails", "<a v=\"never closed", false, "'keep'"},
        {"cut off inside a closing tag fails", "<a><b></b></", false, "'keep'"},
        {"root never closed fails", "<a><b/> ", false, "'keep'"},
        {"second top-level element adds to the root", "<a x=\"1\"><b/></a><c y=\"2\"><d/></c> ", true,
         "'c'['x'='1','y'='2']('b' 'd')"},
        {"a later text replaces an earlier one", "<a>one</a><a>two</a> ", true, "'a'{'two'}"},
        {"closing tag content is ignored", "<a></a junk=\"1\"> ", true, "'a'"},
        {"text after a child fails", "<a><b/>text</a> ", false, "'keep'"},
        {"closing tag with another name fails", "<a></b> ", false, "'keep'"},
        {"attribute without = fails", "<a v \"1\"/> ", false, "'keep'"},
        {"slash not followed by > fails", "<a/ b> ", false, "'keep'"},
        {"text before the first element fails", "hello <a/> ", false, "'keep'"},
        {"closing tag with no open element fails", "</a> ", false, "'keep'"},
        {"second closing tag after the root fails", "<a></a></a> ", false, "'keep'"},
    };
    for (const auto& c : cases)
    {
        // Each row starts from a root named "keep" that holds a child "old". No expected dump
        // contains 'old', so both success and failure throw the earlier tree away, and only
        // success replaces the name.
        cXmlDocument document("keep");
        document.root.CreateChild("old");
        // Every row runs inside one test, so the label is the only thing that tells which row
        // failed.
        EXPECT_EQ(document.ParseText(c.input), c.ok) << c.label;
        EXPECT_EQ(DumpXml(document.root), c.dump) << c.label;
    }
}

// A failed parse clears the root's attributes and children but keeps its name and its value.
TEST(XmlParse, FailureKeepsRootNameAndValue)
{
    cXmlDocument document("config");
    document.root.value = "v";
    document.root.AddAttribute("a");
    EXPECT_FALSE(document.ParseText("<a></b> "));
    EXPECT_EQ(document.root.name, "config");
    EXPECT_EQ(document.root.value, "v");
    EXPECT_EQ(document.root.firstChild, nullptr);
    EXPECT_EQ(document.root.firstAttribute, nullptr);
}

// Parsing has to set up the back links: parent pointers for both child elements and attributes,
// and Previous() on a sibling leading back to b.
TEST(XmlParse, ParsedNodesPointAtTheirParent)
{
    cXmlDocument document;
    ASSERT_TRUE(document.ParseText("<a x=\"1\"><b y=\"2\"/><c/></a> "));
    cXmlNode* b = document.root.FindChild("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parent, &document.root);
    EXPECT_EQ(document.root.firstAttribute->parent, &document.root);
    EXPECT_EQ(b->firstAttribute->parent, b);
    EXPECT_EQ(b->next->Previous(), b);
}

// Builds depth nested <n> elements followed by a blank. For example, depth 2 gives "<n><n></n></n>
// ".
std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<n>";
    for (int i = 0; i < depth; ++i)
        text += "</n>";
    return text + " ";
}

// Exactly kMaxDepth levels parse, and one level more is refused.
TEST(XmlParse, NestingLimit)
{
    cXmlDocument document;
    EXPECT_TRUE(document.ParseText(Nested(cXmlParser::kMaxDepth)));
    EXPECT_NE(document.root.FindChild("n"), nullptr);
    EXPECT_FALSE(document.ParseText(Nested(cXmlParser::kMaxDepth + 1)));
    // Repeated openings without closings also hit the limit.
    std::string open;
    for (int i = 0; i < 5000; ++i)
        open += "<n>";
    EXPECT_FALSE(document.ParseText(open));
}

// The expected text has the declaration on its own line, children indented by one tab, elements
// with no content closed by "/>", and no line feed after the root's closing tag. The second value
// shows each escape: < &lt;, > &rt;, & &amp;, " &quot;, CR &#xD;, LF &#xA;.
TEST(XmlWrite, ConfigurationDocumentByteForByte)
{
    cXmlDocument document("config");
    cXmlNode* first = document.root.CreateChild("item");
    first->AddAttribute("name")->value = "video.width";
    first->AddAttribute("value")->value = "1024";
    cXmlNode* second = document.root.CreateChild("item");
    second->AddAttribute("name")->value = "title";
    second->AddAttribute("value")->value = "a<b>&\"c\"\r\nd";
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<config>\n"
                                 "\t<item name=\"video.width\" value=\"1024\"/>\n"
                                 "\t<item name=\"title\" value=\"a&lt;b&rt;&amp;&quot;c&quot;&#xD;&#xA;d\"/>\n"
                                 "</config>";
    EXPECT_EQ(document.SaveToString(), expected);
    // 39 is the 38 bytes of the declaration plus its line feed.
    EXPECT_EQ(cXmlDocument::kDeclaration.size(), 39u);
}

// An element with both a value and children writes the value right after its opening tag. Its
// children follow, one tab deeper, and the closing tag goes on its own line at the element's own
// indent. An attribute with no value is written as a="".
TEST(XmlWrite, ElementForms)
{
    cXmlNode root("r");
    root.CreateChild("empty");
    root.CreateChild("text")->value = "x > y";
    cXmlNode* nested = root.CreateChild("nested");
    nested->value = "own";
    nested->CreateChild("leaf")->AddAttribute("a");
    std::string out;
    cXmlDocument::WriteElement(out, root, "");
    EXPECT_EQ(out, "<r>\n"
                   "\t<empty/>\n"
                   "\t<text>x &rt; y</text>\n"
                   "\t<nested>own\n"
                   "\t\t<leaf a=\"\"/>\n"
                   "\t</nested>\n"
                   "</r>");
}

// Values far longer than any small buffer must survive a full write and read: 10000 bytes of text
// and 5000 bytes of attribute.
TEST(XmlWrite, LongValuesAreWrittenWhole)
{
    cXmlDocument document("a");
    document.root.value = std::string(10000, 'v');
    document.root.AddAttribute("long")->value = std::string(5000, 'w');
    const std::string text = document.SaveToString();
    cXmlDocument read;
    ASSERT_TRUE(read.ParseText(text + " "));
    EXPECT_EQ(read.root.value, document.root.value);
    EXPECT_EQ(cXmlNode::GetAttributeString(&read.root, "long", ""), std::string(5000, 'w'));
}

// Escaping is not idempotent: an & that already starts an entity is escaped again, so "&amp;"
// becomes "&amp;amp;".
TEST(XmlWrite, EscapeRules)
{
    EXPECT_EQ(XmlEscape("a&b"), "a&amp;b");
    EXPECT_EQ(XmlEscape("&amp;"), "&amp;amp;");
    EXPECT_EQ(XmlEscape("1\r\n2"), "1&#xD;&#xA;2");
    EXPECT_EQ(XmlEscape("<\">"), "&lt;&quot;&rt;");
    EXPECT_EQ(XmlEscape(""), "");
}

// Attributes and text read back differently. The attribute's CR LF is written as &#xD;&#xA; and
// read back as a single line feed, so "3\r\n4" returns as "3\n4". The text value comes back as the
// entity text the writer produced for its line feed, because text keeps entities as written.
TEST(XmlWrite, LineFeedsReadBackByPlace)
{
    cXmlDocument document("a");
    document.root.value = "1\n2";
    document.root.AddAttribute("v")->value = "3\r\n4";
    cXmlDocument read;
    ASSERT_TRUE(read.ParseText(document.SaveToString()));
    EXPECT_EQ(cXmlNode::GetAttributeString(&read.root, "v", ""), "3\n4");
    EXPECT_EQ(read.root.value, "1&#xD;&#xA;2");
}

// The writer's last byte (">" of the root's closing tag) is the reader's lookahead at the end, so writer
// output parses back whole.
TEST(XmlWrite, RoundTripsGeneratedTrees)
{
    // For 40 seeded random trees: reading into a root named "other" checks that the name comes
    // from the text, and saving again must reproduce the first save byte for byte.
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        cXmlDocument document;
        BuildRandomXml(document.root, seed, 4, 4);
        cXmlDocument read("other");
        ASSERT_TRUE(read.ParseText(document.SaveToString())) << seed;
        EXPECT_EQ(DumpXml(read.root), DumpXml(document.root)) << seed;
        EXPECT_EQ(read.SaveToString(), document.SaveToString()) << seed;
    }
}

// A document built without a name gets a root named "default".
TEST(XmlDocument, DefaultRootName)
{
    EXPECT_EQ(cXmlDocument().root.name, "default");
    EXPECT_EQ(cXmlDocument("texts").root.name, "texts");
}

// The document owns its nodes' memory; nodes that cross into or out of it keep working and are freed exactly once
// (AddressSanitizer and its leak check watch both).
TEST(XmlDocumentNodes, NodesMovedOutOutliveTheirDocument)
{
    // keeper lives outside the document's scope, so the moved subtree "a" must outlive the
    // document and can still grow afterwards.
    cXmlNode keeper("keeper");
    {
        cXmlDocument document;
        ASSERT_TRUE(document.ParseText("<r><a x=\"a value longer than a short string\"><b/></a><c/></r>"));
        keeper.AddChild(document.root.FindChild("a"));
        EXPECT_EQ(DumpXml(document.root), "'r'('c')");
    }
    cXmlNode* a = keeper.FindChild("a");
    ASSERT_NE(a, nullptr);
    a->AppendChild("grown after the document ended")->AddAttribute("y")->value = "1";
    EXPECT_EQ(DumpXml(keeper),
              "'keeper'('a'['x'='a value longer than a short string']('b' 'grown after the document ended'['y'='1']))");
    // Deleting a's children frees nodes from both sources: b, which came from the ended document,
    // and the node appended later.
    a->DeleteChildren();
    EXPECT_EQ(DumpXml(keeper), "'keeper'('a')");
}

// CreateChild with "moved\\inner" makes the two-level path. AddChild then moves the whole subtree
// into the document, leaving outside with no children.
TEST(XmlDocumentNodes, NodesMovedInEndWithTheDocument)
{
    cXmlNode outside("outside");
    outside.CreateChild("moved\\inner")->value = "a text longer than a short string";
    cXmlDocument document("r");
    document.root.CreateChild("own");
    document.root.AddChild(outside.FindChild("moved"));
    EXPECT_EQ(DumpXml(document.root), "'r'('own' 'moved'('inner'{'a text longer than a short string'}))");
    EXPECT_EQ(DumpXml(outside), "'outside'");
}

// Each pass swaps the two roots' content, then ends one document first. The dump of the survivor
// shows it still holds the tree that was swapped into it.
TEST(XmlDocumentNodes, DocumentsThatSwappedTheirTreesEndInEitherOrder)
{
    for (const bool firstEndsFirst : {true, false})
    {
        auto first = std::make_unique<cXmlDocument>();
        auto second = std::make_unique<cXmlDocument>();
        ASSERT_TRUE(first->ParseText("<one><x/></one>"));
        ASSERT_TRUE(second->ParseText("<two><y><z/></y></two>"));
        first->root.SwapContent(second->root);
        EXPECT_EQ(DumpXml(first->root), "'two'('y'('z'))");
        (firstEndsFirst ? first : second).reset();
        const cXmlDocument& left = first ? *first : *second;
        EXPECT_EQ(DumpXml(left.root), firstEndsFirst ? "'one'('x')" : "'two'('y'('z'))");
    }
}

// Each successful parse replaces the tree instead of adding to it. The final cut-off text fails,
// clears the children and keeps the name 'r' from the last successful parse.
TEST(XmlDocumentNodes, ParsingAgainReplacesTheTree)
{
    cXmlDocument document;
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(document.ParseText("<r><a/><b c=\"1\"/></r>"));
        EXPECT_EQ(DumpXml(document.root), "'r'('a' 'b'['c'='1'])");
    }
    EXPECT_FALSE(document.ParseText("<r><a>"));
    EXPECT_EQ(DumpXml(document.root), "'r'");
}

} // namespace
