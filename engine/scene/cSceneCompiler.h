#pragma once

#include "engine/scene/cCompiledScene.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

class cXmlNode;

// "local" text: twelve numbers fill the first three elements of rows 1 to 4 in reading order; the fourth column
// is 0, 0, 0, 1. A text with fewer numbers leaves the rest of the identity in place. True when all twelve were
// there.
bool ParseMatrixText(const std::string& text, cMatrix& matrix);

// Turns a scene's XML source into its tables. The element handed in stands for the scene root (its own name and
// attributes are not used); every child element is an object whose kind is the element name, except "add_motion"
// (a motion range of the enclosing object) and "animation" (a model animation speed of the enclosing object).
// Object attributes "name", "shader_req", "local", "model", "motion", "enable", "visible" and "color" fill the
// node; every other attribute becomes a property. Strings, matrices and colours are stored once each (colours
// by their packed value, the first stored standing for all that pack alike).
//
// The compiler refuses nothing: unknown kinds and attributes are the builder's business. Only depth is bounded:
// elements nested deeper than the scene reader accepts are dropped with a log line.
class cSceneCompiler
{
public:
    // The tables of the element's subtree, the root named `sceneName`.
    static cSceneTables Compile(const cXmlNode& element, const std::string& sceneName);

private:
    cSceneCompiler() = default;

    // Fills the child block and the records of node `nodeIndex` from the element's children, recursively.
    void ParseObjectNode(const cXmlNode& element, size_t nodeIndex, int depth);
    void ParseAttributes(const cXmlNode& element, size_t nodeIndex);
    void AddMotionRange(const cXmlNode& element);
    void AddAnimation(const cXmlNode& element);
    int32_t AddString(std::string_view text);
    int32_t AddMatrix(const cMatrix& matrix);
    int32_t AddColor(const cColor& color);
    void BuildPool();

    using MatrixBits = std::array<uint32_t, 16>;
    // A scene has thousands of placements; hashing their bits beats ordering them by comparison.
    struct sMatrixBitsHash
    {
        size_t operator()(const MatrixBits& bits) const;
    };

    // Looked up by views of the XML's own strings: a text met before costs no copy.
    struct sStringHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    cSceneTables m_tables;
    // The stored strings in index order; they are the index's keys, which stay in place as the index grows.
    std::vector<const std::string*> m_strings;
    std::unordered_map<std::string, int32_t, sStringHash, std::equal_to<>> m_stringIndex;
    int32_t m_identityMatrix = 0;
    std::unordered_map<MatrixBits, int32_t, sMatrixBitsHash> m_matrixIndex;
    std::unordered_map<uint32_t, int32_t> m_colorIndex;
    bool m_bDepthLogged = false;
};
