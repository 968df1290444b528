#include "tools/common/ToolFiles.h"

#include "engine/core/xml/cXmlDocument.h"
#include "engine/core/xml/cXmlNode.h"

#include <cstdio>
#include <fstream>
#include <sstream>

const cXmlNode* ReadDescriptionRoot(const std::string& path, const char* rootName, cXmlDocument& document,
                                    std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot read " + path;
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!document.ParseText(text.str()))
    {
        error = path + " is not well-formed XML";
        return nullptr;
    }
    const cXmlNode* root = document.root.name == rootName ? &document.root : document.root.FindChild(rootName);
    if (!root)
        error = path + " has no <" + rootName + "> element";
    return root;
}

bool ReplaceFileWith(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (out && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}
