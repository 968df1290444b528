#include "engine/core/xml/cXmlParser.h"

#include "engine/core/cLogger.h"
#include "engine/core/text/TextUtils.h"
#include "engine/core/xml/cXmlNode.h"
#include "engine/core/xml/cXmlNodePool.h"
#include "engine/core/xml/cXmlTokenizer.h"
#include "engine/core/xml/XmlEntities.h"

#include <string>

class cXmlParser::cRun
{
    // Here, not in the file's anonymous namespace: GCC refuses a member of internal type in the header's class
    // once the source is compiled inside a batch.
    enum eState
    {
        STATE_BETWEEN = 0,
        STATE_AFTER_OPEN = 1,
        STATE_CLOSING_TAG = 2,
        STATE_START_TAG = 3,
    };

public:
    cRun(char* text, size_t size, cXmlNode& root, std::string_view source)
        : m_tokens(text, size)
        , m_text(text)
        , m_root(root)
        , m_pool(*root.Pool())
        , m_source(source.empty() ? std::string_view("(unnamed text)") : source)
    {
    }

    bool Run()
    {
        while (m_tokens.ReadToken())
        {
            bool ok = true;
            switch (m_state)
            {
            case STATE_BETWEEN:
                ok = Between();
                break;
            case STATE_AFTER_OPEN:
                ok = AfterOpen();
                break;
            case STATE_CLOSING_TAG:
                ok = ClosingTag();
                break;
            case STATE_START_TAG:
                ok = StartTag();
                break;
            }
            if (!ok)
                return false;
            if (m_ended)
                break;
        }
        if (!m_ended)
            FinishLastToken();
        return IsComplete();
    }

private:
    std::string_view Token() const { return m_tokens.Token(); }
    // The token as a C string, for log lines.
    std::string TokenText() const { return std::string(Token()); }

    bool Between()
    {
        if (m_tokens.Is('<'))
        {
            m_state = STATE_AFTER_OPEN;
            return true;
        }
        if (Token().starts_with("\xEF\xBB\xBF"))
            return true;
        LOG_WARNING("XmlError::Open tag waiting, but found :%s (in %s)", TokenText().c_str(), Source());
        return false;
    }

    bool AfterOpen()
    {
        // Names are most of what follows "<": one byte tells them from a comment or the declaration.
        if (Token()[0] == '!' && Token().starts_with("!--"))
        {
            // A comment whose opening token ends in its own closing hyphens ("<!---->", "<!--x-->") ends
            // there rather than swallowing the document up to the next pair of hyphens.
            if (!CommentClosesItself(Token()))
                m_tokens.SkipToCommentEnd();
            return SkipToTagEnd();
        }
        if (m_tokens.Is('/'))
        {
            m_state = STATE_CLOSING_TAG;
            return true;
        }
        if (Token()[0] == '?' && Token() == "?xml")
            return SkipToTagEnd();
        return OpenElement();
    }

    bool OpenElement()
    {
        if (m_depth >= cXmlParser::kMaxDepth)
        {
            LOG_WARNING("Xml::Elements nested deeper than %i levels at %s (in %s)", cXmlParser::kMaxDepth,
                        TokenText().c_str(), Source());
            return false;
        }
        const char* name = EndedToken();
        if (m_current)
        {
            cXmlNode* child = cXmlNode::NewViewing(m_pool, name, Token().size());
            m_current->AppendToList(m_current->firstChild, child);
            m_current = child;
        }
        else
        {
            m_root.name.SetView(name, Token().size());
            m_current = &m_root;
        }
        ++m_depth;
        m_state = STATE_START_TAG;
        return true;
    }

    bool ClosingTag()
    {
        if (!m_current)
        {
            LOG_WARNING("Xml::Closing tag %s without an open element (in %s)", TokenText().c_str(), Source());
            return false;
        }
        if (!SameBytes(Token(), m_current->name))
        {
            LOG_WARNING("Xml::Looking for name %s but found %s (in %s)", m_current->name.c_str(),
                        TokenText().c_str(), Source());
            return false;
        }
        CloseElement();
        return SkipToTagEnd();
    }

    bool StartTag()
    {
        if (m_tokens.Is('/'))
        {
            if (!m_tokens.ReadToken())
                return EndOfEmptyElement();
            if (!m_tokens.Is('>'))
            {
                LOG_WARNING("Xml::Missed close branch in node %s (in %s)", m_current->name.c_str(), Source());
                return false;
            }
            CloseElement();
            m_state = STATE_BETWEEN;
            return true;
        }
        if (m_tokens.Is('>'))
        {
            TakeValue(m_current->value, m_tokens.ReadElementText(), UnescapeXmlText);
            m_state = STATE_BETWEEN;
            return true;
        }
        return Attribute();
    }

    bool Attribute()
    {
        cXmlNode* attribute = cXmlNode::NewViewing(m_pool, EndedToken(), Token().size());
        m_current->AppendToList(m_current->firstAttribute, attribute);
        if (!m_tokens.ReadToken())
            return EndOfInput();
        if (!m_tokens.Is('='))
        {
            LOG_WARNING("Xml::Expected '=' but found %s (in %s)", TokenText().c_str(), Source());
            return false;
        }
        TakeValue(attribute->value, m_tokens.ReadQuotedValue(), UnescapeXmlAttribute);
        return true;
    }

    // The token's bytes followed by a NUL: a run of the text gets one written over the byte after it (the
    // delimiter the tokenizer has already taken).
    const char* EndedToken()
    {
        if (!m_tokens.TokenViewsInput())
            return Token().data();
        char* token = InText(Token());
        token[Token().size()] = '\0';
        return token;
    }

    void TakeValue(cXmlString& value, std::string_view text, size_t (*unescape)(char*, size_t))
    {
        if (text.empty())
        {
            // Only a root element read a second time can hold a value here.
            if (!value.empty())
                value.clear();
            return;
        }
        char* bytes = InText(text);
        const size_t size = m_tokens.HadAmpersand() ? unescape(bytes, text.size()) : text.size();
        bytes[size] = '\0';
        value.SetView(bytes, size);
    }

    // The writable place of a view of the text.
    char* InText(std::string_view view) const { return m_text + (view.data() - m_text); }

    void CloseElement()
    {
        m_current = m_current == &m_root ? nullptr : m_current->parent;
        --m_depth;
    }

    bool SkipToTagEnd()
    {
        if (!m_tokens.SkipPastTagEnd())
            return EndOfInput();
        m_state = STATE_BETWEEN;
        return true;
    }

    // The input ended inside a construct; whether that is whole is for IsComplete to say.
    bool EndOfInput()
    {
        m_ended = true;
        return true;
    }

    // The input's last byte never becomes a token: a document ending in "/>" closes its element there.
    bool EndOfEmptyElement()
    {
        if (m_tokens.Is('>'))
            CloseElement();
        return EndOfInput();
    }

    // The token read with the input's end is left over. In a text that ends right after its last tag (as the
    // writer leaves it, without a line feed) it is the name of a closing tag or the "/" of an empty element, and
    // the final byte is the tag's ">".
    void FinishLastToken()
    {
        if (!m_current || m_tokens.Current() != '>')
            return;
        const bool closingTag = m_state == STATE_CLOSING_TAG && Token() == m_current->name;
        const bool emptyElement = m_state == STATE_START_TAG && m_tokens.Is('/');
        if (closingTag || emptyElement)
            CloseElement();
    }

    // A text that ends before its root element is closed was cut off or never finished; read as far as it went
    // it would pass for a smaller document (a menu without its buttons), so it is refused.
    bool IsComplete() const
    {
        if (m_root.name.empty())
        {
            LOG_WARNING("Xml::No element: the text is empty or cut off (in %s)", Source());
            return false;
        }
        if (m_current)
        {
            LOG_WARNING("Xml::The text ends before element %s is closed: cut off or unclosed (in %s)",
                        m_current->name.c_str(), Source());
            return false;
        }
        return true;
    }

    const char* Source() const { return m_source.data(); }

    cXmlTokenizer m_tokens;
    char* m_text;
    cXmlNode& m_root;
    cXmlNodePool& m_pool;
    std::string m_source;
    cXmlNode* m_current = nullptr;
    eState m_state = STATE_BETWEEN;
    int m_depth = 0;
    bool m_ended = false;
};

bool cXmlParser::Parse(char* text, size_t size, cXmlNode& root, std::string_view source)
{
    return cRun(text, size, root, source).Run();
}

bool cXmlParser::CommentClosesItself(std::string_view token)
{
    return token.size() >= 5 && token.ends_with("--");
}
