/*
 * Builds the binary scene file from plain tables so a test can state exactly which bytes a reader
 * gets. Bytes writes each table into its own section, then emits a header of eight offset and
 * count pairs followed by the sections back to back. Every number goes out through Put as four
 * little-endian bytes. The optional fields let a test overwrite the string pool, any header pair
 * or the section order after the tables are filled, so damaged files start from a valid scene such
 * as Minimal.
 */
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// Writes the binary scene form byte by byte from plain tables, independently of the engine's writer and compiler,
// so that fixtures say what the file holds. Tests damage a scene by editing a table, a header pair or the pool.
struct cTestSceneNode
{
    // The first and end pairs are half-open index spans into the node, animation, property and
    // range tables; equal values mean none.
    int32_t firstChild = 0;
    int32_t endChild = 0;
    int32_t firstAnimation = 0;
    int32_t endAnimation = 0;
    int32_t firstProperty = 0;
    int32_t endProperty = 0;
    int32_t firstRange = 0;
    int32_t endRange = 0;
    // String indices into strings; -1 gives no string, as the compiler tests expect of an unnamed
    // root or an absent model.
    int32_t name = -1;
    int32_t kind = 0;
    int32_t model = -1;
    int32_t motion = -1;
    // Indices into matrices and colors, where 0 is the first entry, the identity and white in
    // Minimal.
    int32_t matrix = 0;
    int32_t color = 0;
    int32_t shader = 0;
    // Written as single bytes followed by two zero bytes of padding.
    uint8_t visible = 1;
    uint8_t enabled = 1;
};

struct cTestMotionRange
{
    int32_t name = -1;
    float first = 0.0f;
    float last = 0.0f;
    float length = 0.0f;
    // Written as a four-byte unsigned value; the compiler tests store 1 for a looping range.
    uint32_t loop = 0;
};

struct cTestScene
{
    std::vector<std::string> strings;
    std::vector<cTestSceneNode> nodes;
    std::vector<std::array<float, 16>> matrices;
    std::vector<std::array<float, 4>> colors;
    std::vector<std::pair<int32_t, float>> animations;
    std::vector<std::pair<int32_t, int32_t>> properties;
    std::vector<cTestMotionRange> ranges;
    // Replaces the pool made from `strings` (the offsets still come from `strings`).
    std::optional<std::string> rawPool;
    // Replaces a header pair (offset, count).
    std::array<std::optional<std::pair<uint32_t, uint32_t>>, 8> pairs;
    // Put the sections in reverse order after the header (readers must seek by the offsets).
    bool reversed = false;

    static std::array<float, 16> Identity()
    {
        return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    }

    // A root named "scene" of kind "object" with the identity and opaque white.
    static cTestScene Minimal()
    {
        cTestScene scene;
        // Index 0 is the root's name and index 1 its kind.
        scene.strings = {"scene", "object"};
        cTestSceneNode root;
        root.name = 0;
        root.kind = 1;
        scene.nodes = {root};
        scene.matrices = {Identity()};
        scene.colors = {{1, 1, 1, 1}};
        return scene;
    }

    std::string Bytes() const
    {
        // Section order: 0 string pool, 1 string offsets, 2 nodes, 3 matrices, 4 colours, 5
        // animations, 6 properties, 7 motion ranges.
        std::string sections[8];
        uint32_t counts[8] = {};
        std::string pool;
        for (const std::string& s : strings)
        {
            // Each offset is the pool's size before the string is added, so "scene" and "object"
            // get 0 and 6, five letters plus a terminating zero.
            Put(sections[1], static_cast<uint32_t>(pool.size()));
            pool += s;
            pool.push_back('\0');
        }
        sections[0] = rawPool ? *rawPool : pool;
        // The pool's count is its length in bytes, every terminating zero included, and follows
        // rawPool when one is given, while the offsets count follows strings.
        counts[0] = static_cast<uint32_t>(sections[0].size());
        counts[1] = static_cast<uint32_t>(strings.size());
        for (const cTestSceneNode& n : nodes)
        {
            // Each node is eight zero bytes, fifteen four-byte fields, then four bytes of flags
            // and padding: 72 bytes a node.
            Put(sections[2], uint32_t(0));
            Put(sections[2], uint32_t(0));
            for (int32_t v : {n.firstChild, n.endChild, n.firstAnimation, n.endAnimation, n.firstProperty,
                              n.endProperty, n.firstRange, n.endRange, n.name, n.kind, n.model, n.motion, n.matrix,
                              n.color, n.shader})
                Put(sections[2], v);
            sections[2].push_back(static_cast<char>(n.visible));
            sections[2].push_back(static_cast<char>(n.enabled));
            sections[2].append(2, '\0');
        }
        counts[2] = static_cast<uint32_t>(nodes.size());
        for (const auto& m : matrices)
            for (float v : m)
                Put(sections[3], v);
        counts[3] = static_cast<uint32_t>(matrices.size());
        for (const auto& c : colors)
            for (float v : c)
                Put(sections[4], v);
        counts[4] = static_cast<uint32_t>(colors.size());
        for (const auto& [name, speed] : animations)
        {
            Put(sections[5], name);
            Put(sections[5], speed);
        }
        counts[5] = static_cast<uint32_t>(animations.size());
        for (const auto& [name, value] : properties)
        {
            Put(sections[6], name);
            Put(sections[6], value);
        }
        counts[6] = static_cast<uint32_t>(properties.size());
        for (const cTestMotionRange& r : ranges)
        {
            // Each range record is 32 bytes: eight zero bytes, the name, three floats, loop and
            // four trailing zero bytes.
            Put(sections[7], uint32_t(0));
            Put(sections[7], uint32_t(0));
            Put(sections[7], r.name);
            Put(sections[7], r.first);
            Put(sections[7], r.last);
            Put(sections[7], r.length);
            Put(sections[7], r.loop);
            Put(sections[7], uint32_t(0));
        }
        counts[7] = static_cast<uint32_t>(ranges.size());

        std::string body;
        uint32_t offsets[8] = {};
        for (int k = 0; k < 8; ++k)
        {
            const int i = reversed ? 7 - k : k;
            // Offsets count from the end of the header, not from the start of the file, and stay
            // tied to their section index when the order is reversed.
            offsets[i] = static_cast<uint32_t>(body.size());
            body += sections[i];
        }
        std::string bytes;
        for (int i = 0; i < 8; ++i)
        {
            // An override replaces both numbers of its pair, and the other pairs keep the computed
            // values; the header is eight pairs of eight bytes, 64 bytes before the body.
            const auto pair = pairs[i].value_or(std::make_pair(offsets[i], counts[i]));
            Put(bytes, pair.first);
            Put(bytes, pair.second);
        }
        return bytes + body;
    }

    template <class T>
    static void Put(std::string& out, T value)
    {
        // Only four-byte types are accepted, so int32_t, uint32_t and float all go out as their
        // bit patterns.
        static_assert(sizeof(T) == 4);
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        // Lowest byte first: 0x01020304 is written as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
};
