/*
 * Tests the text table helpers: splitting a platform list, splitting a key into chapter, section
 * and phrase, converting phrase attributes to UTF-16 with line feeds, and the binary form of a
 * tChapterTable. In the binary form each count and length is a little-endian 32-bit value, names
 * are UTF-8 bytes and texts are UTF-16 little-endian units. Reading replaces the destination and
 * reuses the entry for a repeated name. On short or oversized data it stops, writes a "Text table"
 * message to stderr, returns false and keeps only whole records.
 */
#include "engine/core/io/StreamHelpers.h"
#include "engine/core/text/TextTables.h"
#include "engine/core/io/cMemoryStream.h"

#include "tests/support/TestStreams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

TEST(TextTables, SplitStringDropsEmptyRuns)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"pc", {"pc"}},
        {"pc, mac", {"pc", "mac"}},
        {" ,pc,,  mac , ", {"pc", "mac"}},
        {"", {}},
        {", ,", {}},
    };
    for (const auto& [text, expected] : cases)
    {
        std::vector<std::string> tokens = {"kept"};
        // Each character of the delimiter string is a separator, tokens are appended, and empty
        // pieces are dropped, so leading, trailing and doubled separators add nothing.
        SplitString(text, ", ", tokens);
        std::vector<std::string> withKept = {"kept"};
        withKept.insert(withKept.end(), expected.begin(), expected.end());
        EXPECT_EQ(tokens, withKept) << '"' << text << '"';
    }
}

TEST(TextTables, KeySplitting)
{
    struct Case
    {
        const char* key;
        const char* chapter;
        const char* section;
        const char* phrase;
    };
    // The phrase follows the last separator and the section the one before, and everything earlier
    // is the chapter, so "a/b/c/d" gives chapter "a/b". A missing part becomes "default", but an
    // empty part between separators stays empty, as "/start" shows.
    const Case cases[] = {
        {"game_title", "default", "default", "game_title"},
        {"menu/start", "default", "menu", "start"},
        {"ui/menu/start", "ui", "menu", "start"},
        {"ui\\menu/start", "ui", "menu", "start"},
        {"ui/menu\\start", "ui", "menu", "start"},
        {"a/b/c/d", "a/b", "c", "d"},
        {"", "default", "default", ""},
        {"ui/menu/", "ui", "menu", ""},
        {"/start", "default", "", "start"},
    };
    for (const Case& c : cases)
    {
        std::string chapter;
        std::string section;
        std::string phrase;
        SplitTextKey(c.key, chapter, section, phrase);
        EXPECT_EQ(chapter, c.chapter) << c.key;
        EXPECT_EQ(section, c.section) << c.key;
        EXPECT_EQ(phrase, c.phrase) << c.key;
    }
}

TEST(TextTables, PhraseTextLineFeeds)
{
    // The second argument decides whether &#xA; entities are decoded. An escaped backslash-n
    // becomes a line feed either way, and a CR entity before a LF entity is dropped.
    EXPECT_EQ(PhraseText("one\\ntwo", true), u"one\ntwo");
    EXPECT_EQ(PhraseText("one&#xD;&#xA;two", true), u"one\ntwo") << "one line feed, not two";
    EXPECT_EQ(PhraseText("one&#xA;two&#xA;", true), u"one\ntwo\n");
    EXPECT_EQ(PhraseText("one&#xA;two", false), u"one&#xA;two");
    EXPECT_EQ(PhraseText("one\\ntwo", false), u"one\ntwo");
    EXPECT_EQ(PhraseText("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", true), u"Grüße €");
}

tChapterTable SampleTables()
{
    tChapterTable chapters;
    chapters["ui"]["menu"]["start"] = u"Start";
    chapters["ui"]["menu"]["quit"] = u"Quit \u20AC";
    chapters["ui"]["menu"][""] = u"";
    chapters["default"][""]["x"] = u"line\nfeed";
    // These add a chapter with an empty name, a section with no phrases, a chapter with no
    // sections and an empty phrase name, so the round trip covers empty names and empty levels.
    chapters[""]["empty"];
    chapters["ui2"];
    return chapters;
}

TEST(TextTables, BinaryRoundTripGivesEqualTables)
{
    const tChapterTable chapters = SampleTables();
    cMemoryStream out;
    WriteTextChapters(out, chapters);
    out.Seek(0, cStream::ORIGIN_BEGIN);
    tChapterTable read;
    read["stale"]["s"]["p"] = u"gone";
    EXPECT_TRUE(ReadTextChapters(out, read));
    EXPECT_EQ(read, chapters);
    // The reader consumes exactly the bytes the writer produced.
    EXPECT_TRUE(out.IsEof());
}

TEST(TextTables, EmptyTableIsFourZeroBytes)
{
    cMemoryStream out;
    WriteTextChapters(out, {});
    // An empty table is just its chapter count of zero.
    EXPECT_EQ(BytesOf(out), std::string(4, '\0'));
    out.Seek(0, cStream::ORIGIN_BEGIN);
    tChapterTable read;
    EXPECT_TRUE(ReadTextChapters(out, read));
    EXPECT_TRUE(read.empty());
}

TEST(TextTables, BinaryLayoutFieldByField)
{
    tChapterTable chapters;
    chapters["c"]["s"]["p"] = u"A\u20AC";
    cMemoryStream out;
    WriteTextChapters(out, chapters);
    // Each level is a count followed by, for each entry, a name length and the name bytes. The
    // text is a unit count, 2 here, then the units in little-endian order.
    const std::string expected = std::string("\x01\0\0\0", 4) + std::string("\x01\0\0\0", 4) + "c" +
                                 std::string("\x01\0\0\0", 4) + std::string("\x01\0\0\0", 4) + "s" +
                                 std::string("\x01\0\0\0", 4) + std::string("\x01\0\0\0", 4) + "p" +
                                 std::string("\x02\0\0\0", 4) + std::string("A\0\xAC\x20", 4);
    EXPECT_EQ(BytesOf(out), expected);
}

TEST(TextTables, RepeatedNamesReuseTheEntry)
{
    cMemoryStream out;
    StreamWriteU32(out, 2);
    for (const char16_t* text : {u"first", u"second"})
    {
        tChapterTable one;
        one["c"]["s"]["p"] = text;
        cMemoryStream record;
        WriteTextChapters(record, one);
        // Drop the record's own chapter count: both chapter records go under the one count above.
        out.Write(record.GetData() + 4, record.GetSize() - 4);
    }
    out.Seek(0, cStream::ORIGIN_BEGIN);
    tChapterTable read;
    EXPECT_TRUE(ReadTextChapters(out, read));
    ASSERT_EQ(read.size(), 1u);
    // The second record for c/s/p overwrites the first instead of adding a second chapter.
    EXPECT_EQ(read["c"]["s"]["p"], u"second");
}

TEST(TextTables, TruncatedTableKeepsCompleteRecordsAndStops)
{
    tChapterTable chapters;
    chapters["a"]["s"]["one"] = u"first";
    chapters["a"]["s"]["two"] = u"second";
    chapters["b"]["s"]["three"] = u"third";
    cMemoryStream out;
    WriteTextChapters(out, chapters);
    const std::string whole = BytesOf(out);
    // Cut inside the last text: everything before the last phrase is whole.
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        cMemoryStream in = StreamOf(whole.substr(0, cut));
        tChapterTable read;
        CaptureStderr();
        // Every cut short of the full length must fail with a message, and every phrase that was
        // read must equal the original, so no partly read text is stored.
        EXPECT_FALSE(ReadTextChapters(in, read)) << cut;
        EXPECT_NE(GetCapturedStderr().find("Text table"), std::string::npos) << cut;
        for (const auto& [chapter, sections] : read)
            for (const auto& [section, phrases] : sections)
                for (const auto& [phrase, text] : phrases)
                {
                    const std::u16string* expected = FindTextIn(chapters, chapter, section, phrase);
                    ASSERT_NE(expected, nullptr) << cut;
                    EXPECT_EQ(text, *expected) << "only whole phrases are kept, cut " << cut;
                }
    }
    // With one byte cut, chapter "a" comes back whole and no phrase of "b" is kept.
    cMemoryStream in = StreamOf(whole.substr(0, whole.size() - 1));
    tChapterTable read;
    CaptureStderr();
    ReadTextChapters(in, read);
    GetCapturedStderr();
    EXPECT_EQ(read["a"], chapters["a"]);
    EXPECT_TRUE(read["b"]["s"].empty());
}

TEST(TextTables, HugeCountsAndLengthsStopAtTheEndOfTheData)
{
    // Each case declares a count or length far larger than the bytes that follow; reading must
    // stop at the end of the data and fail.
    const std::string cases[] = {
        std::string("\xFF\xFF\xFF\xFF", 4),
        std::string("\x01\0\0\0\xFF\xFF\xFF\x7F", 8),
        std::string("\x01\0\0\0\0\0\0\0\xFF\xFF\xFF\xFF", 12),
        std::string("\x01\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\xFF\xFF\xFF\xFF", 28),
    };
    for (const std::string& bytes : cases)
    {
        cMemoryStream in = StreamOf(bytes);
        tChapterTable read;
        CaptureStderr();
        EXPECT_FALSE(ReadTextChapters(in, read));
        GetCapturedStderr();
    }
}

} // namespace
