#pragma once

#include "engine/scene/cCompiledScene.h"
#include "engine/scene/cShortTextIndex.h"
#include "engine/scene/cTableIndex.h"

#include <string>
#include <string_view>
#include <vector>

class cXmlNode;

// "local" text: twelve numbers fill the first three elements of rows 1 to 4 in reading order; the fourth column
// is 0, 0, 0, 1. A text with fewer numbers leaves the rest of the identity in place. True when the text is the
// twelve numbers and nothing more but blanks.
bool ParseMatrixText(std::string_view text, cMatrix& matrix);

// Turns a scene's XML source into its tables. The element handed in stands for the scene root (its own name and
// attributes are not used); every child element is an object whose kind is the element name, except "add_motion"
// (a motion range of the enclosing object) and "animation" (a model animation speed of the enclosing object).
// Object attributes "name", "shader_req", "local", "model", "motion", "enable", "visible" and "color" fill the
// node; every other attribute becomes a property. Strings, matrices and colours are stored once each (colours
// by their packed value, the first stored standing for all that pack alike).
//
// Unknown kinds and attributes are the builder's business, not the compiler's. Two things are refused, each with a
// log line naming the scene (and its file, when given): elements nested deeper than the scene reader accepts are
// dropped, and a "local" that does not read as twelve numbers ("abc 12abc 0") is ignored, the line naming the
// object and the text, so the object is placed as if it had none, never by the part of the text that read as
// numbers. Numbers past the float range, NaN and the infinities pass: the readers of places judge them.
class cSceneCompiler
{
public:
    // The tables of the element's subtree, the root named `sceneName`; `sourceFile` only names the file in lines.
    static cSceneTables Compile(const cXmlNode& element, const std::string& sceneName,
                                std::string_view sourceFile = {});

private:
    cSceneCompiler(const cXmlNode& root, std::string_view sceneName, std::string_view sourceFile);

    // Fills the child block and the records of node `nodeIndex` from the element's children, recursively.
    void ParseObjectNode(const cXmlNode& element, size_t nodeIndex, int depth);
    void ParseAttributes(const cXmlNode& element, size_t nodeIndex);
    void AddMotionRange(const cXmlNode& element);
    void AddAnimation(const cXmlNode& element);
    // The matrix entry of a "local" text; -1 when the text is not twelve numbers.
    int32_t AddLocal(std::string_view text);
    // 'Scene "name" (file)' for the lines.
    std::string SceneText() const;
    // "scene/parent/object" as the scene's paths name it; an object without a name stands as its kind in <>.
    std::string ObjectPath(const cXmlNode& element) const;
    int32_t AddString(std::string_view text);
    int32_t AddMatrix(const cMatrix& matrix);
    int32_t AddColor(const cColor& color);
    // A string stored in the pool, without its NUL.
    std::string_view StoredString(int32_t index) const;

    // A text of an attribute and the entry it was read into. Placements and colours repeat across a scene; the
    // same text reads to the same value and so to the same entry, so each different text is read once.
    struct sTextEntry
    {
        std::string_view text;
        int32_t entry;
    };
    struct sTextEntries
    {
        std::vector<sTextEntry> texts;
        cTableIndex index;
    };
    // The entry of a text met before, or the one `read(text)` gives (and is then kept for the text).
    template <class Read>
    static int32_t EntryOfText(std::string_view text, sTextEntries& entries, Read read);

    const cXmlNode& m_root;
    std::string_view m_sceneName;
    std::string_view m_sourceFile;
    // Strings go into the pool as they are first met, so the indices look into the tables themselves.
    cSceneTables m_tables;
    // Strings of up to 16 bytes (most of a scene's) by their bytes, longer ones by hash and comparison.
    cShortTextIndex m_shortStringIndex;
    cTableIndex m_stringIndex;
    cTableIndex m_matrixIndex;
    cTableIndex m_colorIndex;
    sTextEntries m_localTexts;
    sTextEntries m_colorTexts;
    int32_t m_identityMatrix = 0;
    bool m_bDepthLogged = false;
};
