#pragma once

#include <cstddef>

class cXmlNode;

// The reader of the form the engine's writer gives and content is written in: elements, attributes in double
// quotes right after "=", texts before an element's first child, comments and the declaration between elements,
// blanks between the parts. It reads such a text straight to the tree, a pointer walking the bytes, with none of the
// general reader's tokens and states (a document is read in two thirds of the time).
//
// Anything outside that form (blanks around "=", a byte order mark, a closing tag that does not match, a text that
// ends early, nesting past cXmlParser::kMaxDepth, ...) is declined, not judged: the caller then reads the original
// bytes with cXmlParser, whose answer (and log line) stands. What it accepts it reads exactly as cXmlParser does,
// so a text gives the same tree whichever reader took it.
class cXmlStrictReader
{
public:
    // As cXmlParser::Parse: `text` is a writable copy of `size` bytes followed by one more byte; names and values are
    // decoded in place there. False when declined, leaving a partial tree in `root` and the text changed.
    static bool Read(char* text, size_t size, cXmlNode& root);

private:
    class cRun;
};
