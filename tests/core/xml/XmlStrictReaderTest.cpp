#include "engine/core/xml/XmlScan.h"
#include "engine/core/xml/cXmlDocument.h"
#include "engine/core/xml/cXmlParser.h"
#include "engine/core/xml/cXmlStrictReader.h"
#include "tests/core/xml/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

// One reading of a text, on a copy of its own (both readers write into the bytes they read).
struct sReading
{
    explicit sReading(std::string_view text)
        : bytes(text)
        , document(std::string_view())
    {
    }
    std::string bytes;
    cXmlDocument document;
};

// The strict reader's tree, or none when it declines.
std::optional<std::string> StrictTree(std::string_view text)
{
    sReading reading(text);
    if (!cXmlStrictReader::Read(reading.bytes.data(), reading.bytes.size(), reading.document.root))
        return std::nullopt;
    return DumpXml(reading.document.root);
}

// The general reader's tree, or none when it refuses the text.
std::optional<std::string> GeneralTree(std::string_view text)
{
    sReading reading(text);
    if (!cXmlParser::Parse(reading.bytes.data(), reading.bytes.size(), reading.document.root, "test"))
        return std::nullopt;
    return DumpXml(reading.document.root);
}

// What the strict reader accepts, the general reader reads to the same tree.
void ExpectSameTreeWhereAccepted(std::string_view text, const std::string& what)
{
    const std::optional<std::string> strict = StrictTree(text);
    if (!strict)
        return;
    const std::optional<std::string> general = GeneralTree(text);
    ASSERT_TRUE(general.has_value()) << what << ": the strict reader accepted what the general reader refuses";
    EXPECT_EQ(*strict, *general) << what;
}

TEST(XmlStrictReader, ReadsTheWritersFormAsTheGeneralReaderDoes)
{
    // Every row is in the form the writer and the content use: the strict reader must take it, or the document
    // is read twice.
    const char* const texts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a x=\"1\" y=\"two words\">\n\t<b/>\n\t<c>text</c>\n</a>",
        "<a/>",
        "<a></a>",
        "<a>  padded text \n</a>\n",
        "<a v=\"&quot;q&quot; &lt;b&rt; &amp;amp; line&#xD;&#xA;two&#xA;\">&lt;&amp;&#xA;</a>",
        "<!-- before --><a><!--x--><b k=\"\"/><!-- one -- two --><!----></a>",
        "<a\tb=\"1\"\n c=\"2\"d=\"3\"/>",
        "<root><deep><deeper><deepest>v</deepest></deeper></deep><next n=\"&amp;\"/></root>\r\n",
        "<a>x</a>\n\t \n",
        "<a>x</a>!",
        "<a>\xC3\xA9t\xC3\xA9 \xFF\xFE</a>",
        "<?xml?><a>",
    };
    for (std::string_view text : texts)
    {
        const std::string what(text);
        if (text == "<?xml?><a>")
        {
            // Cut off: the root never closes, which both readers refuse.
            EXPECT_FALSE(StrictTree(text).has_value());
            EXPECT_FALSE(GeneralTree(text).has_value());
            continue;
        }
        const std::optional<std::string> strict = StrictTree(text);
        ASSERT_TRUE(strict.has_value()) << what;
        const std::optional<std::string> general = GeneralTree(text);
        ASSERT_TRUE(general.has_value()) << what;
        EXPECT_EQ(*strict, *general) << what;
    }
}

TEST(XmlStrictReader, DeclinesWhatItDoesNotReadAndTheDocumentStillReadsItAsBefore)
{
    // Outside the strict form: blanks around "=" or inside tags, a byte order mark, mismatched or cut-off tags,
    // mixed content, a second root, values without quotes, a name ending in a line feed. The strict reader
    // declines, and the document's answer is the general reader's, tree and verdict alike.
    const char* const texts[] = {
        "<a x = \"1\"/>",
        "< a/>",
        "<a/ >",
        "</a>",
        "\xEF\xBB\xBF<a/>",
        "<a><b></a></b>",
        "<a>text<b/>tail</a>",
        "<a/><b/>",
        "<a x=1/>",
        "<a\nx=\"1\"/>",
        "<a></a >",
        "<a x=\"1/>",
        "<a><b>",
        "",
        "<",
        "<a>text",
        "<!-- never closed <a/>",
        "<a><!-- x - y --></a>",
        "<a/><!-- after the root -->",
    };
    for (std::string_view text : texts)
    {
        const std::string what(text);
        ExpectSameTreeWhereAccepted(text, what);
        cXmlDocument document;
        const std::optional<std::string> general = GeneralTree(text);
        EXPECT_EQ(document.ParseText(text, "test"), general.has_value()) << what;
        if (general)
        {
            EXPECT_EQ(DumpXml(document.root), *general) << what;
        }
    }
}

TEST(XmlStrictReader, EveryCutOfAWrittenDocumentReadsAsTheGeneralReaderReadsIt)
{
    // Truncation at every byte, and one byte changed at every place: the strict reader never accepts a text the
    // general reader reads otherwise.
    cXmlDocument written("scene");
    BuildRandomXml(written.root, 7, 3, 3);
    const std::string text = written.SaveToString();
    ASSERT_TRUE(StrictTree(text).has_value());
    for (size_t size = 0; size < text.size(); ++size)
        ExpectSameTreeWhereAccepted(std::string_view(text).substr(0, size), "cut at " + std::to_string(size));
    for (size_t at = 0; at < text.size(); ++at)
        for (char c : {'<', '>', '"', '/', '\n', '-'})
        {
            std::string changed = text;
            changed[at] = c;
            ExpectSameTreeWhereAccepted(changed, "byte " + std::to_string(at) + " made " + std::to_string(int(c)));
        }
}

TEST(XmlStrictReader, ReadsEveryShippedXmlFileAsTheGeneralReaderDoes)
{
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FM_SOURCE_DIR "/content"))
    {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".xml" && extension != ".rscene"))
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::optional<std::string> general = GeneralTree(text);
        if (!general)
            continue;
        ++files;
        const std::optional<std::string> strict = StrictTree(text);
        ASSERT_TRUE(strict.has_value()) << entry.path() << " is read twice at every load";
        EXPECT_EQ(*strict, *general) << entry.path();
    }
    EXPECT_GT(files, 100);
}

TEST(XmlScan, AValueEndsAtItsFirstStopAndKnowsWhetherAnEntityCameBefore)
{
    // Ends inside and past the first 16 bytes (one block compare, or the long way), an "&" before and after the
    // end, and no end before the last byte.
    struct sCase
    {
        std::string_view text;
        size_t end;
        bool ampersand;
    };
    const sCase cases[] = {
        {"\"", 0, false},
        {"0.5\" width", 3, false},
        {"a&amp;b\"&", 7, true},
        {"fifteen bytes..\"&x", 15, false},
        {"sixteen bytes...\"x", 16, false},
        {"sixteen bytes..&\"x", 16, true},
        {"1 0 0 0 1 0 0 0 1 512 384 0\"", 27, false},
        {"1 0 0 0 1 0 0 0 1 512 384 &amp;\"", 31, true},
        {"no end at all", 13, false},
        {"no end, & past", 14, true},
    };
    for (const sCase& c : cases)
    {
        bool ampersand = !c.ampersand;
        const char* end = FindXmlStop(c.text.data(), c.text.data() + c.text.size(), '"', ampersand);
        EXPECT_EQ(static_cast<size_t>(end - c.text.data()), c.end) << c.text;
        EXPECT_EQ(ampersand, c.ampersand) << c.text;
    }
}

} // namespace
