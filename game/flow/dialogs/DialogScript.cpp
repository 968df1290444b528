/*
 * Reads the dialog script from an XML tree into a table of named step lists. ReadDialogScript
 * walks down to the dialogs group, makes each child of its first element a dialog, and reads each
 * grandchild as a step through ReadDialogStep. For command steps, ReadDialogStep hands the text to
 * SplitCommand. Steps keep document order.
 */
#include "game/flow/dialogs/DialogScript.h"

#include "engine/core/text/StringEncoding.h"
#include "engine/core/text/TextUtils.h"
#include "engine/core/xml/cXmlNode.h"

namespace {

constexpr char kSeparator = '@';

// Only direct children of the container are searched, and the first match wins; later groups named
// "dialogs" are never read.
const cXmlNode* FindDialogsGroup(const cXmlNode& container)
{
    for (const cXmlNode* child = container.firstChild; child; child = child->next)
        if (child->name == "group" && cXmlNode::GetAttributeString(child, "name", "") == "dialogs")
            return child;
    return nullptr;
}

// "@keyword@argument": the keyword up to the second separator, the argument after it.
void SplitCommand(const std::string& text, cDialogStep& step)
{
    if (text.empty() || text[0] != kSeparator)
    {
        step.text = ToWide(text);
        return;
    }
    const size_t end = text.find(kSeparator, 1);
    if (end == std::string::npos)
    {
        // With no second separator the rest is all keyword: "@wait_click" gives keyword
        // "wait_click" and leaves the text empty.
        step.keyword = text.substr(1);
        return;
    }
    // For "@sound@door", end is 6, so the keyword is substr(1, 5), "sound", and the text is
    // "door".
    step.keyword = text.substr(1, end - 1);
    step.text = ToWide(text.substr(end + 1));
}

} // namespace

cDialogStep ReadDialogStep(const cXmlNode& element)
{
    cDialogStep step;
    step.name = cXmlNode::GetAttributeString(&element, "name", "");
    TrimString(step.name);
    const std::string text = cXmlNode::GetAttributeString(&element, "text", "");
    // The name is trimmed first, so a padded " command " still counts as a command.
    if (step.IsCommand())
        SplitCommand(text, step);
    else
        step.text = ToWide(text);
    return step;
}

void ReadDialogScript(const cXmlNode& root, cDialogTable& dialogs)
{
    const cXmlNode* container = root.FindChild("group");
    const cXmlNode* group = container ? FindDialogsGroup(*container) : nullptr;
    const cXmlNode* list = group ? group->firstChild : nullptr;
    if (!list)
        return;
    for (const cXmlNode* dialog = list->firstChild; dialog; dialog = dialog->next)
    {
        // operator[] creates the list on a new name; a repeated name reaches the same list and
        // appends to it.
        std::vector<cDialogStep>& steps = dialogs[cXmlNode::GetAttributeString(dialog, "name", "")];
        for (const cXmlNode* element = dialog->firstChild; element; element = element->next)
            steps.push_back(ReadDialogStep(*element));
    }
}
