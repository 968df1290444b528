#include "engine/scene/cTableIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// A table of texts indexed by a cTableIndex, as the scene compiler keeps its strings.
class cIndexedTexts
{
public:
    // `hashOf` stands in for the hash, so that a test can make keys collide.
    int32_t Add(const std::string& text, uint32_t hash)
    {
        return m_index.FindOrAdd(
            hash, [&](int32_t entry) { return m_texts[static_cast<size_t>(entry)] == text; },
            [&] {
                m_texts.push_back(text);
                return static_cast<int32_t>(m_texts.size() - 1);
            });
    }
    int32_t Add(const std::string& text) { return Add(text, cTableIndex::Hash(text.data(), text.size())); }
    size_t Size() const { return m_texts.size(); }

private:
    std::vector<std::string> m_texts;
    cTableIndex m_index;
};

TEST(TableIndex, EveryKeyKeepsItsEntryWhileTheIndexGrows)
{
    cIndexedTexts texts;
    constexpr int kKeys = 5000;
    for (int i = 0; i < kKeys; ++i)
        EXPECT_EQ(texts.Add("item" + std::to_string(i)), i);
    for (int i = kKeys - 1; i >= 0; --i)
        EXPECT_EQ(texts.Add("item" + std::to_string(i)), i) << "found again, not added";
    EXPECT_EQ(texts.Size(), static_cast<size_t>(kKeys));
}

TEST(TableIndex, KeysWhoseHashesAgreeStayApartByTheirComparison)
{
    cIndexedTexts texts;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(texts.Add(std::to_string(i), 7u), i);
    EXPECT_EQ(texts.Add("42", 7u), 42);
    EXPECT_EQ(texts.Size(), 100u);
}

TEST(TableIndex, HashReadsEveryByteOfKeysOfEveryLength)
{
    // Each length from empty to past two words, and a change of any one byte of it, gives another hash.
    const std::string bytes(20, 'a');
    for (size_t size = 0; size <= bytes.size(); ++size)
    {
        const uint32_t hash = cTableIndex::Hash(bytes.data(), size);
        EXPECT_EQ(hash, cTableIndex::Hash(std::string(bytes, 0, size).data(), size)) << size;
        if (size > 0)
        {
            EXPECT_NE(hash, cTableIndex::Hash(bytes.data(), size - 1)) << size;
        }
        for (size_t changed = 0; changed < size; ++changed)
        {
            std::string other(bytes, 0, size);
            other[changed] = 'b';
            EXPECT_NE(hash, cTableIndex::Hash(other.data(), size)) << size << " " << changed;
        }
    }
    // Zero bytes count as bytes: keys of zeros differ by their length alone.
    const char zeros[3] = {};
    EXPECT_NE(cTableIndex::Hash(zeros, 1), cTableIndex::Hash(zeros, 2));
    EXPECT_NE(cTableIndex::Hash(zeros, 2), cTableIndex::Hash(zeros, 3));
}

} // namespace
