#include "tools/fontbaker/FontBaker.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// fontbaker --font FILE.ttf --name NAME --out FOLDER [--size PIXELS] [--page SIZE] [--chars RANGES]
int main(int argc, char** argv)
{
    cFontBakeOptions options;
    std::string folder;
    std::string chars = "32-126,160-255";
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--font")
            options.fontPath = value;
        else if (key == "--name")
            options.name = value;
        else if (key == "--out")
            folder = value;
        else if (key == "--size")
            options.pixelHeight = std::strtof(value.c_str(), nullptr);
        else if (key == "--page")
            options.pageSize = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "--chars")
            chars = value;
        else
        {
            std::fprintf(stderr, "fontbaker: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (options.fontPath.empty() || folder.empty() || !ParseCodeRanges(chars, options.ranges))
    {
        std::fprintf(stderr, "usage: fontbaker --font FILE.ttf --name NAME --out FOLDER [--size PIXELS] "
                             "[--page SIZE] [--chars 32-126,160-255,0x5d0-0x5ea]\n");
        return 2;
    }
    cBakedFont baked;
    std::string error;
    if (!BakeFont(options, baked, error) || !WriteBakedFont(options, baked, folder, error))
    {
        std::fprintf(stderr, "fontbaker: %s\n", error.c_str());
        return 1;
    }
    std::printf("fontbaker: %s with %zu page(s) in %s\n", options.name.c_str(), baked.pages.size(), folder.c_str());
    return 0;
}
