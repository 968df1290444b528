/*
 * Walks a scene source's XML tree depth first and stops at the first fault that the
 * cDescriptionChecker records. The faults are elements nested too deep, "local" and "color"
 * attributes with the wrong count of numbers, and any other attribute holding a non-finite number.
 * Every loop also tests m_check.Ok(), so after one failure no further elements or attributes are
 * visited.
 */
#include "tools/scenecompiler/SceneSourceCheck.h"

#include "engine/core/xml/cXmlNode.h"
#include "engine/scene/cCompiledScene.h"
#include "tools/common/cDescriptionChecker.h"
#include "tools/common/cDescriptionFile.h"

#include <cmath>
#include <cstdlib>

namespace
{
class cSceneSourceCheck
{
public:
    cSceneSourceCheck(std::string& error, const cDescriptionFile& source) : m_check(&error, &source, "name") {}

    bool Run(const cXmlNode& root)
    {
        // Children of the root count as depth 1, so the root itself is never depth-checked or
        // scanned for attributes.
        for (const cXmlNode* child = root.firstChild; child && m_check.Ok(); child = child->next)
            Element(*child, 1);
        return m_check.Ok();
    }

private:
    void Element(const cXmlNode& element, int depth)
    {
        // An element at depth kMaxDepth + 1 is the first refused; its attributes and children are
        // not visited.
        if (depth > cCompiledScene::kMaxDepth)
            return m_check.Fail(element, "nests deeper than the " + std::to_string(cCompiledScene::kMaxDepth) +
                                             " levels a scene may have");
        for (const cXmlNode* a = element.firstAttribute; a && m_check.Ok(); a = a->next)
            Attribute(*a);
        for (const cXmlNode* child = element.firstChild; child && m_check.Ok(); child = child->next)
            Element(*child, depth + 1);
    }

    void Attribute(const cXmlNode& attribute)
    {
        if (attribute.name == "local")
            return Count(attribute, m_check.Floats(attribute, attribute.value).size(), 12);
        if (attribute.name == "color")
            return Count(attribute, m_check.Floats(attribute, attribute.value, kUnitRange).size(), 4);
        // Other attributes are not read as numbers here; only tokens that parse fully as NaN or an
        // infinity are passed to m_check.Float, for it to report.
        for (const std::string& token : SplitTokens(attribute.value))
            if (IsNonFiniteNumber(token))
                m_check.Float(attribute, token);
    }

    void Count(const cXmlNode& attribute, size_t count, size_t wanted)
    {
        if (count != wanted)
            m_check.Fail(attribute, "holds " + std::to_string(count) + " numbers where " + std::to_string(wanted) +
                                        " belong");
    }

    // "nan", "inf" or a number too large for a float, written where the game reads a number.
    static bool IsNonFiniteNumber(const std::string& token)
    {
        char* end = nullptr;
        const float value = std::strtof(token.c_str(), &end);
        // strtof must consume the whole token, so "blue" or "3px" are left alone; an empty token
        // reads as 0 and passes.
        return !*end && !std::isfinite(value);
    }

    cDescriptionChecker m_check;
};
} // namespace

bool CheckSceneSource(const cDescriptionFile& source, std::string& error)
{
    return cSceneSourceCheck(error, source).Run(source.Document().root);
}
