#pragma once

#include <map>
#include <string>
#include <vector>

class cXmlNode;

// One step of a dialog: a line spoken by the scene child named `name`, or a command ("command" as the name) with its
// keyword ("animation", "sound", "wait", "wait_click", "music") and its argument as the text.
struct cDialogStep
{
    static constexpr const char* kCommand = "command";

    std::string name;
    std::string keyword;
    std::u16string text;

    bool IsCommand() const { return name == kCommand; }
};

// The dialogs of the game by name, each the list of its steps in script order.
using cDialogTable = std::map<std::string, std::vector<cDialogStep>>;

// A step from its element: "name" (trimmed of blanks and control bytes) and "text". A command's text
// "@keyword@argument" gives the keyword and the argument ("@wait_click" alone a keyword without argument, "@@x" an
// empty keyword); a command text without the leading "@" is all argument.
cDialogStep ReadDialogStep(const cXmlNode& element);

// The dialog script of the resource "strings", from its top element: the first child "group", in it the first
// child "group" named "dialogs", and only the first element in that; each of its children is a dialog (by its
// "name"), each of theirs a step. A second dialog of a name appends its steps to the first. Missing levels leave
// the table as it was.
void ReadDialogScript(const cXmlNode& root, cDialogTable& dialogs);
