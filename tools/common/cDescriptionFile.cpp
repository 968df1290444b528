#include "tools/common/cDescriptionFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

namespace
{
// A start tag as the text holds it: its name, its line and the lines of its attributes, in document order.
struct sTagLines
{
    std::string name;
    int line = 0;
    std::vector<std::pair<std::string, int>> attributes; // name and line
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Walks the markup of a description for the lines of its tags and the faults the engine's reader lets pass: a text
// cut off inside a tag, a comment or an open element, end tags that close nothing, content outside the root.
class cTagLineScan
{
public:
    explicit cTagLineScan(std::string_view text) : m_text(text) {}

    // False with the line and the reason of the first fault.
    bool Run(std::vector<sTagLines>& tags, int& line, std::string& reason)
    {
        bool rootClosed = false;
        for (size_t next = m_text.find('<'); ; next = m_text.find('<', m_at))
        {
            if (const size_t text = m_open.empty() ? FirstTextBefore(next) : next; text < next)
            {
                MoveTo(text);
                return Refuse(line, reason, rootClosed ? "text follows the root element"
                                                       : "text comes before the root element");
            }
            if (next == std::string_view::npos)
                break;
            MoveTo(next);
            const int tagLine = m_line;
            if (Ahead("<!--") || Ahead("<?xml"))
            {
                if (!SkipPast(Ahead("<!--") ? "-->" : ">"))
                    return Refuse(line, reason, "a comment or declaration is never closed", tagLine);
                continue;
            }
            // The game's reader knows no other declarations or instructions: it would take them as elements.
            if (Ahead("<!") || Ahead("<?"))
                return Refuse(line, reason, "markup the game's XML reader does not know", tagLine);
            if (rootClosed)
                return Refuse(line, reason, "markup follows the end of the root element", tagLine);
            if (Ahead("</") ? !EndTag(tags, line, reason) : !StartTag(tags, line, reason))
                return false;
            rootClosed = m_open.empty();
        }
        if (!m_open.empty())
        {
            const sTagLines& tag = tags[m_open.back()];
            return Refuse(line, reason, "<" + tag.name + "> is never closed: the file ends first", tag.line);
        }
        if (tags.empty())
            return Refuse(line, reason, "the file holds no element", 1);
        return true;
    }

private:
    bool Ahead(std::string_view text) const { return m_text.substr(m_at, text.size()) == text; }

    // Where the first byte other than white space lies before `end` (npos: the end of the text); npos if none.
    size_t FirstTextBefore(size_t end) const
    {
        end = std::min(end, m_text.size());
        // A UTF-8 byte-order mark may open the file.
        size_t at = m_at == 0 && m_text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : m_at;
        while (at < end && IsSpace(m_text[at]))
            ++at;
        return at < end ? at : std::string_view::npos;
    }

    void MoveTo(size_t at)
    {
        at = std::min(at, m_text.size());
        m_line += int(std::count(m_text.begin() + std::ptrdiff_t(m_at), m_text.begin() + std::ptrdiff_t(at), '\n'));
        m_at = at;
    }

    bool SkipPast(std::string_view end)
    {
        const size_t found = m_text.find(end, m_at);
        MoveTo(found == std::string_view::npos ? m_text.size() : found + end.size());
        return found != std::string_view::npos;
    }

    std::string Name()
    {
        size_t end = m_at;
        while (end < m_text.size() && !IsSpace(m_text[end]) && m_text[end] != '/' && m_text[end] != '>' &&
               m_text[end] != '=')
            ++end;
        const std::string name(m_text.substr(m_at, end - m_at));
        MoveTo(end);
        return name;
    }

    void SkipSpace()
    {
        size_t end = m_at;
        while (end < m_text.size() && IsSpace(m_text[end]))
            ++end;
        MoveTo(end);
    }

    bool EndTag(const std::vector<sTagLines>& tags, int& line, std::string& reason)
    {
        const int tagLine = m_line;
        MoveTo(m_at + 2);
        const std::string name = Name();
        if (m_open.empty())
            return Refuse(line, reason, "</" + name + "> closes no element", tagLine);
        const sTagLines& open = tags[m_open.back()];
        if (name != open.name)
            return Refuse(line, reason,
                          "</" + name + "> closes <" + open.name + "> of line " + std::to_string(open.line), tagLine);
        m_open.pop_back();
        if (!SkipPast(">"))
            return Refuse(line, reason, "</" + name + "> is cut off", tagLine);
        return true;
    }

    bool StartTag(std::vector<sTagLines>& tags, int& line, std::string& reason)
    {
        MoveTo(m_at + 1);
        sTagLines tag;
        tag.line = m_line;
        tag.name = Name();
        if (tag.name.empty())
            return Refuse(line, reason, "a tag has no name", tag.line);
        for (;;)
        {
            SkipSpace();
            if (Ahead(">") || Ahead("/>"))
            {
                if (Ahead(">"))
                    m_open.push_back(tags.size());
                MoveTo(m_at + (Ahead(">") ? 1 : 2));
                tags.push_back(std::move(tag));
                return true;
            }
            if (m_at >= m_text.size())
                return Refuse(line, reason, "<" + tag.name + "> is cut off: the file ends inside the tag", tag.line);
            const int attributeLine = m_line;
            const std::string attribute = Name();
            SkipSpace();
            if (attribute.empty() || !Ahead("="))
                return Refuse(line, reason, "<" + tag.name + "> has \"" + attribute + "\" where an attribute belongs",
                              attributeLine);
            MoveTo(m_at + 1);
            SkipSpace();
            const std::string where = attribute + " of <" + tag.name + ">";
            if (!Ahead("\""))
                return Refuse(line, reason, "the value of " + where + " does not start with a quote", attributeLine);
            MoveTo(m_at + 1);
            if (!SkipPast("\""))
                return Refuse(line, reason, "the value of " + where + " is not closed by a quote", attributeLine);
            tag.attributes.emplace_back(attribute, attributeLine);
        }
    }

    bool Refuse(int& line, std::string& reason, std::string what, int at = 0) const
    {
        line = at ? at : m_line;
        reason = std::move(what);
        return false;
    }

    std::string_view m_text;
    size_t m_at = 0;
    int m_line = 1;
    std::vector<size_t> m_open;
};

// Pairs the elements and attributes of the engine's tree, in document order, with the tags of the scan. Where the
// two differ, the engine reads the text otherwise than it looks: its reader takes a line break right after a name
// as part of the name, so "<material\n first=..." is an element the tools would silently not know.
class cLinePairing
{
public:
    cLinePairing(const std::vector<sTagLines>& tags, std::unordered_map<const cXmlNode*, int>& lines)
        : m_tags(tags), m_lines(lines)
    {
    }

    // False with the line and the reason at the first difference.
    bool Pair(const cXmlNode& element, int& line, std::string& reason)
    {
        if (m_next >= m_tags.size())
            return Differs(line, reason, m_tags.empty() ? 1 : m_tags.back().line, "element", element.name);
        const sTagLines& tag = m_tags[m_next++];
        if (tag.name != element.name)
            return Differs(line, reason, tag.line, "element", element.name);
        m_lines[&element] = tag.line;
        size_t i = 0;
        for (const cXmlNode* a = element.firstAttribute; a; a = a->next, ++i)
        {
            if (i >= tag.attributes.size() || tag.attributes[i].first != a->name)
                return Differs(line, reason, tag.line, "attribute", a->name);
            m_lines[a] = tag.attributes[i].second;
        }
        for (const cXmlNode* child = element.firstChild; child; child = child->next)
            if (!Pair(*child, line, reason))
                return false;
        return true;
    }

private:
    static bool Differs(int& line, std::string& reason, int at, const char* what, const std::string& name)
    {
        std::string shown;
        for (const char c : name)
            shown += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
        line = at;
        reason = "the game reads an " + std::string(what) + " named \"" + shown + "\" here";
        if (shown != name)
            reason += "; put a space, not a line break, right after a name";
        return false;
    }

    const std::vector<sTagLines>& m_tags;
    std::unordered_map<const cXmlNode*, int>& m_lines;
    size_t m_next = 0;
};
} // namespace

bool cDescriptionFile::Load(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(path, text.str(), error);
}

bool cDescriptionFile::LoadText(const std::string& path, std::string_view text, std::string& error)
{
    m_path = path;
    m_lines.clear();
    if (std::all_of(text.begin(), text.end(), IsSpace))
    {
        error = path + ": the file is empty";
        return false;
    }
    std::vector<sTagLines> tags;
    int line = 0;
    std::string reason;
    if (!cTagLineScan(text).Run(tags, line, reason))
    {
        error = path + ":" + std::to_string(line) + ": " + reason;
        return false;
    }
    if (!m_document.ParseText(text))
    {
        error = path + ": is not XML the engine reads (its reason is logged above)";
        return false;
    }
    if (!cLinePairing(tags, m_lines).Pair(m_document.root, line, reason))
    {
        error = path + ":" + std::to_string(line) + ": " + reason;
        return false;
    }
    return true;
}

const cXmlNode* cDescriptionFile::Root(const char* rootName, std::string& error) const
{
    const cXmlNode& root = m_document.root;
    const cXmlNode* found = root.name == rootName ? &root : root.FindChild(rootName);
    if (!found)
        error = Where(root) + "the description has no <" + rootName + "> element";
    return found;
}

std::string cDescriptionFile::Where(const cXmlNode& node) const
{
    const auto it = m_lines.find(&node);
    return it == m_lines.end() ? m_path + ": " : m_path + ":" + std::to_string(it->second) + ": ";
}
