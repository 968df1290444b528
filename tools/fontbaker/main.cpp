/*
 * Command-line entry point of the font baker: it parses the arguments into options and an output
 * folder, bakes the font, then writes it out. Exit code 2 means bad arguments and prints usage, 1
 * means a failed bake or write, and 0 means success.
 */
#include "tools/fontbaker/FontBaker.h"

#include <cstdio>
#include <string>
#include <vector>

// fontbaker --font FILE.ttf --name NAME --out FOLDER [--size PIXELS] [--page SIZE] [--chars RANGES]
int main(int argc, char** argv)
{
    cFontBakeOptions options;
    std::string folder, error;
    if (!ParseFontBakerArguments(std::vector<std::string>(argv + 1, argv + argc), options, folder, error))
    {
        std::fprintf(stderr, "fontbaker: %s\n", error.c_str());
        std::fprintf(stderr, "usage: fontbaker --font FILE.ttf --name NAME --out FOLDER [--size PIXELS] "
                             "[--page SIZE] [--chars 32-126,160-255,0x5d0-0x5ea]\n");
        return 2;
    }
    cBakedFont baked;
    // WriteBakedFont runs only when BakeFont has succeeded.
    if (!BakeFont(options, baked, error) || !WriteBakedFont(options, baked, folder, error))
    {
        std::fprintf(stderr, "fontbaker: %s\n", error.c_str());
        return 1;
    }
    std::printf("fontbaker: %s with %zu page(s) in %s\n", options.name.c_str(), baked.pages.size(), folder.c_str());
    return 0;
}
