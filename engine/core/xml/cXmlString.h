#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class cXmlNodePool;

// A node's name or value: bytes followed by a NUL. What the reader stores views the copy of the text its document
// keeps (so a parse allocates nothing per name or value); what callers assign is owned by the string. Assigning
// always copies, and a view only ever moves to a node of the same document, so a view never outlives the memory
// it looks at. Reads like a constant std::string.
// Limits: a text holds fewer than 2 GiB (kMaxSize); a longer assignment is refused with a log line and the
// string keeps its text.
class cXmlString
{
public:
    static constexpr size_t kMaxSize = 0x7FFFFFFF;

    cXmlString() = default;
    cXmlString(std::string_view text) { Assign(text); }
    cXmlString(const char* text) { Assign(text); }
    cXmlString(const std::string& text) { Assign(text); }
    cXmlString(const cXmlString& other) { Assign(other.view()); }
    ~cXmlString() { Release(); }

    cXmlString& operator=(const cXmlString& other) { return Assign(other.view()); }
    cXmlString& operator=(std::string_view text) { return Assign(text); }
    cXmlString& operator=(const char* text) { return Assign(text); }
    cXmlString& operator=(const std::string& text) { return Assign(text); }
    cXmlString& operator+=(std::string_view text);

    const char* c_str() const { return m_data; }
    const char* data() const { return m_data; }
    size_t size() const { return m_size; }
    size_t length() const { return m_size; }
    bool empty() const { return m_size == 0; }
    char operator[](size_t index) const { return m_data[index]; }
    const char* begin() const { return m_data; }
    const char* end() const { return m_data + m_size; }
    std::string_view view() const { return {m_data, m_size}; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    void clear() { Assign({}); }

    bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }
    bool ends_with(std::string_view suffix) const { return view().ends_with(suffix); }
    size_t find(std::string_view part, size_t from = 0) const { return view().find(part, from); }
    size_t find(char c, size_t from = 0) const { return view().find(c, from); }
    std::string substr(size_t from, size_t count = std::string::npos) const
    {
        return std::string(view().substr(from, count));
    }

    friend bool operator==(const cXmlString& a, const cXmlString& b) { return a.view() == b.view(); }
    friend bool operator==(const cXmlString& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const cXmlString& a, const char* b) { return a.view() == std::string_view(b); }
    friend bool operator==(const cXmlString& a, const std::string& b) { return a.view() == std::string_view(b); }
    friend auto operator<=>(const cXmlString& a, std::string_view b) { return a.view() <=> b; }

private:
    friend class cXmlNode;
    friend class cXmlParser;
    friend class cXmlStrictReader;

    cXmlString& Assign(std::string_view text);
    void Release();
    // The pool whose page holds this string's node, or null for a node on the heap or the stack.
    cXmlNodePool* Pool() const;
    // Marks a string that lives in a node of a document's pool: its owned bytes are counted there, so that a
    // document whose texts are all views can end without visiting its nodes.
    void MarkInPool() { m_bits |= kInPool; }
    // Views `size` bytes of its document's memory, followed by a NUL there.
    void SetView(const char* data, size_t size)
    {
        if (Capacity() != 0)
            Release();
        m_data = data;
        m_size = static_cast<uint32_t>(size);
    }
    // Exchanges texts with another string, which may live in another document.
    void Exchange(cXmlString& other);

    static constexpr uint32_t kInPool = 0x80000000u;
    uint32_t Capacity() const { return m_bits & ~kInPool; }

    const char* m_data = "";
    uint32_t m_size = 0;
    // Bytes owned (0: the text is a view) and the kInPool mark.
    uint32_t m_bits = 0;
};

std::string operator+(std::string left, const cXmlString& right);
std::string operator+(const char* left, const cXmlString& right);
std::string operator+(const cXmlString& left, std::string_view right);
std::string operator+(const cXmlString& left, const char* right);
std::string operator+(const cXmlString& left, char right);
