#include "engine/scene/cShortTextIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// A table of texts indexed by a cShortTextIndex, as the scene compiler keeps its short strings.
class cShortTexts
{
public:
    int32_t Add(std::string_view text)
    {
        return m_index.FindOrAdd(text, [&] {
            m_texts.emplace_back(text);
            return static_cast<int32_t>(m_texts.size() - 1);
        });
    }
    size_t Size() const { return m_texts.size(); }
    const std::string& Text(int32_t entry) const { return m_texts[static_cast<size_t>(entry)]; }

private:
    std::vector<std::string> m_texts;
    cShortTextIndex m_index;
};

TEST(ShortTextIndex, TextsDifferingInAnyOneByteOfAnyLengthAreApart)
{
    // Every length from 1 to 16 bytes, and for each a change of every single byte: the key must read them all,
    // including the middle bytes the two end words only just overlap on.
    cShortTexts texts;
    for (size_t size = 1; size <= 16; ++size)
    {
        const std::string plain(size, 'a');
        const int32_t plainEntry = texts.Add(plain);
        for (size_t at = 0; at < size; ++at)
        {
            std::string changed = plain;
            changed[at] = 'b';
            const int32_t entry = texts.Add(changed);
            EXPECT_NE(entry, plainEntry) << "size " << size << ", byte " << at;
            EXPECT_EQ(texts.Text(entry), changed);
        }
    }
    EXPECT_EQ(texts.Size(), 16u + 136u) << "16 plain texts and one per byte of each";
}

TEST(ShortTextIndex, TheSameBytesFindTheirEntryWhereverTheyLieAndWhileTheIndexGrows)
{
    cShortTexts texts;
    constexpr int kKeys = 3000;
    for (int i = 0; i < kKeys; ++i)
        EXPECT_EQ(texts.Add("item" + std::to_string(i)), i);
    // Copies in other memory, read back in the opposite order once the index has doubled many times.
    for (int i = kKeys - 1; i >= 0; --i)
    {
        const std::string copy = "item" + std::to_string(i);
        EXPECT_EQ(texts.Add(copy), i) << copy;
    }
    EXPECT_EQ(texts.Size(), static_cast<size_t>(kKeys));
}

TEST(ShortTextIndex, ZeroBytesAndTheLengthTellTextsApart)
{
    // Short texts are read as zero-filled words: a text of NULs must not meet a shorter one, nor "a" meet "a\0".
    cShortTexts texts;
    const std::vector<std::string> distinct = {std::string("a"), std::string("a\0", 2), std::string("\0", 1),
                                               std::string("\0\0\0\0", 4), std::string("\0\0\0\0\0\0\0\0\0", 9),
                                               std::string("\0\0\0\0\0\0\0\0", 8)};
    for (size_t i = 0; i < distinct.size(); ++i)
        EXPECT_EQ(texts.Add(distinct[i]), static_cast<int32_t>(i)) << i;
}

} // namespace
