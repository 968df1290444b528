#pragma once

#include "engine/core/SingletoneBase.h"
#include "engine/core/io/cMemoryStream.h"
#include "engine/core/resources/cResource.h"
#include "engine/core/resources/cResourceInfo.h"
#include "engine/core/resources/cResourceManager.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The fuzzer's bytes as `count` words for the number slots of a scene the target writes: runs of letters, digits,
// signs and points ("1e38", "nan", "-inf", "3.5", "12abc"), each cut at 40 bytes; slots the input leaves open hold
// "0".
inline std::vector<std::string> FuzzWords(const uint8_t* data, size_t size, size_t count)
{
    constexpr size_t kMaxWordLength = 40;
    const auto isWordByte = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-';
    };
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i <= size && words.size() < count; ++i)
    {
        const char c = i < size ? char(data[i]) : ' ';
        if (isWordByte(c) && word.size() < kMaxWordLength)
            word += c;
        else if (!word.empty())
            words.push_back(std::move(word)), word.clear();
    }
    words.resize(count, "0");
    return words;
}

// A resource of the kind whose file holds the text, named as the game looks it up; owned by the returned pointer,
// which the caller unregisters before it goes.
inline std::unique_ptr<cResource> RegisterFuzzResource(const std::string& kind, const std::string& name,
                                                       const std::string& text)
{
    auto* bytes = new cMemoryStream();
    bytes->Write(text.data(), uint32_t(text.size()));
    cResourceInfo info;
    info.SetStream(bytes);
    info.path = "data/" + name;
    std::unique_ptr<cResource> resource(cResourceManager::GetInstance()->CreateResource(kind, name, info));
    if (resource)
        resource->RegisterName();
    return resource;
}

// Ends one run: its resources leave the manager's names and every singleton it made goes, so the next run starts as
// the first did.
inline void EndFuzzRun(std::vector<std::unique_ptr<cResource>>& resources)
{
    for (const std::unique_ptr<cResource>& resource : resources)
        if (resource)
            resource->UnregisterName();
    resources.clear();
    SingletoneBase::DestroyAll();
}
