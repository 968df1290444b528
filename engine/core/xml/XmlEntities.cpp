#include "engine/core/xml/XmlEntities.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

namespace {

struct sEntity
{
    std::string_view text;
    char stands;
};

// The writer escapes a line feed as "&#xD;&#xA;"; a lone "&#xA;" is read as one too. Element text knows neither.
constexpr sEntity kEntities[] = {
    {"&quot;", '"'}, {"&lt;", '<'}, {"&rt;", '>'}, {"&amp;", '&'}, {"&#xD;&#xA;", '\n'}, {"&#xA;", '\n'},
};
constexpr std::span<const sEntity> kTextEntities(kEntities, 4);
constexpr std::span<const sEntity> kAttributeEntities(kEntities);

// Replaces the entities in one pass, in place (each is longer than the byte it stands for), and returns the new
// size. What a replaced entity leaves is never read again, so "&amp;lt;" gives "&lt;". Only an ampersand can
// start an entity, so the bytes between two of them move as one block.
size_t UnescapeEntities(char* text, size_t size, std::span<const sEntity> entities)
{
    const std::string_view all(text, size);
    size_t in = all.find('&');
    if (in == std::string_view::npos)
        return size;
    size_t out = in;
    while (in < size)
    {
        const std::string_view rest = all.substr(in);
        // The byte after "&" tells the entities apart (but for the two line feeds): most are never compared.
        const auto entity = std::find_if(entities.begin(), entities.end(), [&](const sEntity& candidate) {
            return rest.size() > 1 && rest[1] == candidate.text[1] && rest.starts_with(candidate.text);
        });
        const size_t taken = entity == entities.end() ? 1 : entity->text.size();
        text[out++] = entity == entities.end() ? '&' : entity->stands;
        in += taken;
        const size_t plain = std::min(all.find('&', in), size) - in;
        std::memmove(text + out, text + in, plain);
        out += plain;
        in += plain;
    }
    return out;
}

} // namespace

size_t UnescapeXmlAttribute(char* text, size_t size)
{
    return UnescapeEntities(text, size, kAttributeEntities);
}

size_t UnescapeXmlText(char* text, size_t size)
{
    return UnescapeEntities(text, size, kTextEntities);
}
