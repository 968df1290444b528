#pragma once

#include "engine/core/xml/cXmlNodePool.h"
#include "engine/core/xml/cXmlString.h"

#include <new>
#include <string>
#include <string_view>


// One element or one attribute of an XML tree. An element owns its child elements and its attribute nodes;
// both lists keep document order and grow only at their end. Name lookups are exact and case-sensitive and
// take the first match.
// The link fields are public for reading; change the tree only through the operations below, which keep the
// lists consistent.
// Nodes below a document's root take their memory from the document's pool (cXmlNodePool) and the names and
// values the reader stores view the document's copy of the text; nodes below a free-standing node come from the
// heap. Either way a node lives until its parent deletes it. A node is 72 bytes: a document of hundreds of
// thousands of nodes is read at the speed its memory is written.
class cXmlNode
{
public:
    cXmlNode() = default;
    explicit cXmlNode(std::string_view nodeName);
    ~cXmlNode();
    cXmlNode(const cXmlNode&) = delete;
    cXmlNode& operator=(const cXmlNode&) = delete;

    // First attribute with exactly this name, or null.
    cXmlNode* FindAttribute(std::string_view attributeName) const;
    // Follows a backslash path ("a\b") down the first matching children; an empty path gives the first child,
    // "a\" gives "a". Null when a step has no match.
    cXmlNode* FindChild(std::string_view path) const;
    // Finds or creates every step of the path but the last; the last step always appends a new element.
    cXmlNode* CreateChild(std::string_view path);
    // Appends a new child element with exactly this name (backslashes are part of the name here).
    cXmlNode* AppendChild(std::string_view childName);
    // Appends a new attribute with an empty value.
    cXmlNode* AddAttribute(std::string_view attributeName);
    // Moves an element (detached or from another parent) to the end of this element's children. Refuses
    // (and logs) this element itself or one of its ancestors, which would make a cycle.
    void AddChild(cXmlNode* node);
    void DeleteChildren();
    void DeleteAttributes();
    int CountAttributes() const;
    int CountChildren() const;
    // Exchanges name, value, children and attributes with another node; the nodes' own places stay.
    void SwapContent(cXmlNode& other);
    // The sibling before this node in its parent's list, or null for the first and for a node in no list.
    cXmlNode* Previous() const;

    // Readers over a node that may be null.
    static float ValueToFloat(const cXmlNode* node);
    static std::string GetAttributeString(const cXmlNode* node, std::string_view attributeName,
                                          const std::string& defaultValue);
    // The attribute's UTF-8 value as UTF-16, or the default.
    static std::u16string GetAttributeWide(const cXmlNode* node, std::string_view attributeName,
                                           const std::u16string& defaultValue);

    cXmlString name;
    cXmlString value;
    cXmlNode* parent = nullptr;
    cXmlNode* next = nullptr;
    cXmlNode* firstChild = nullptr;
    cXmlNode* firstAttribute = nullptr;

private:
    friend class cXmlDocument;
    friend class cXmlParser;
    friend class cXmlStrictReader;

    // A node whose memory comes from `pool` (the heap when null), as will its children's and attributes'.
    static cXmlNode* New(std::string_view nodeName, cXmlNodePool* pool);
    // A node of the pool whose name views `size` bytes of the pool's text, followed by a NUL there.
    static cXmlNode* NewViewing(cXmlNodePool& pool, const char* nameData, size_t size);
    static void Delete(cXmlNode* node);
    static void DeleteList(cXmlNode*& first);
    // Ends a node whose relatives are ended apart from it: only its own strings are freed.
    static void EndAlone(void* node);
    // The pool of this node's memory, or null for the heap or the stack.
    cXmlNodePool* Pool() const { return name.Pool(); }
    // Puts a node at the end of one of this node's two lists.
    void AppendToList(cXmlNode*& first, cXmlNode* node);
    void DetachChild(cXmlNode* node);
    cXmlNode* FindDirectChild(std::string_view childName) const;
    bool IsSelfOrAncestor(const cXmlNode* node) const;

    // The sibling before; the first of a list holds the list's last, so appending stays constant-time on wide
    // elements without a tail field of its own.
    cXmlNode* m_previous = nullptr;
};

// The reader's two steps per node, defined here so that its loop inlines them.
inline cXmlNode* cXmlNode::NewViewing(cXmlNodePool& pool, const char* nameData, size_t size)
{
    cXmlNode* node = new (pool.Allocate()) cXmlNode();
    node->name.MarkInPool();
    node->value.MarkInPool();
    node->name.SetView(nameData, size);
    return node;
}

inline void cXmlNode::AppendToList(cXmlNode*& first, cXmlNode* node)
{
    node->parent = this;
    node->next = nullptr;
    if (!first)
    {
        first = node;
        node->m_previous = node;
        return;
    }
    cXmlNode* last = first->m_previous;
    last->next = node;
    node->m_previous = last;
    first->m_previous = node;
}
