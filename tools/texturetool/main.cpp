/*
 * Command-line entry of the texture tool, which takes one of two paths. A picture command followed
 * by exactly one output path draws the named picture with MakeNamedTexture, encodes it as PNG and
 * writes it. "dds" reads an image file, converts it to a DDS in the format named by an optional
 * fourth argument (DXT5 when there is none) and writes the result. Any other command line prints
 * the usage and exits with 2; a failed step prints one message and exits with 1.
 */
#include "tools/texturetool/TextureTool.h"

#include "platform/gpu/GpuTypes.h"

#include <cstdio>
#include <string>

namespace
{
// Exit code 2 marks a malformed command line, kept apart from 1, which main returns for a failed
// read, conversion or write.
int Usage()
{
    std::fprintf(stderr, "usage: texturetool atlas OUT.png\n"
                         "       texturetool particle OUT.png\n"
                         "       texturetool cursor OUT.png\n"
                         "       texturetool demolish_cursor OUT.png\n"
                         "       texturetool logo OUT.png\n"
                         "       texturetool checkbox OUT.png\n"
                         "       texturetool button OUT.png\n"
                         "       texturetool backdrop OUT.png\n"
                         "       texturetool panel_icons OUT.png\n"
                         "       texturetool overlay OUT.png\n"
                         "       texturetool minigames OUT.png\n"
                         "       texturetool award_cup OUT.png\n"
                         "       texturetool portraits OUT.png\n"
                         "       texturetool research OUT.png\n"
                         "       texturetool level_buttons OUT.png\n"
                         "       texturetool player_logos OUT.png\n"
                         "       texturetool player_figures OUT.png\n"
                         "       texturetool map_backdrop OUT.png\n"
                         "       texturetool map_island OUT.png\n"
                         "       texturetool ispy_lodge OUT.png\n"
                         "       texturetool award_room OUT.png\n"
                         "       texturetool card_table OUT.png\n"
                         "       texturetool particle_flake|particle_coin|particle_star OUT.png\n"
                         "       texturetool dds IN.(png|tga|bmp|dds) OUT.dds [dxt1|dxt3|dxt5|a8r8g8b8]\n");
    return 2;
}

// Only these four names are accepted; any other name returns false and leaves *format unchanged.
bool FormatByName(const std::string& name, uint32_t* format)
{
    if (name == "dxt1")
        *format = D3DFMT_DXT1;
    else if (name == "dxt3")
        *format = D3DFMT_DXT3;
    else if (name == "dxt5")
        *format = D3DFMT_DXT5;
    else if (name == "a8r8g8b8")
        *format = D3DFMT_A8R8G8B8;
    else
        return false;
    return true;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "texturetool: %s\n", message.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    // With no arguments the command is empty, which is not "dds" and is checked by no picture
    // branch, so control reaches Usage.
    const std::string command = argc > 1 ? argv[1] : "";
    cDecodedImage image;
    // The short-circuit means MakeNamedTexture runs only when argc is 3. For example, "texturetool
    // atlas" alone (argc 2) skips this branch and falls to Usage.
    if (argc == 3 && MakeNamedTexture(command, image))
    {
        std::vector<uint8_t> png;
        // An encoding failure and a write failure both produce the same "cannot write" message.
        if (!EncodePng(image, png) || !WriteWholeFile(argv[2], png))
            return Fail(std::string("cannot write ") + argv[2]);
        return 0;
    }
    if (command == "dds" && (argc == 4 || argc == 5))
    {
        uint32_t format = D3DFMT_DXT5;
        if (argc == 5 && !FormatByName(argv[4], &format))
            return Fail(std::string("\"") + argv[4] + "\" is not a format: dxt1, dxt3, dxt5 or a8r8g8b8");
        std::vector<uint8_t> input, dds;
        std::string error;
        if (!ReadWholeFile(argv[2], input))
            return Fail(std::string("cannot read ") + argv[2]);
        // On failure, error holds the converter's reason, which is printed after the input path.
        if (!ConvertToDds(input, format, dds, &error))
            return Fail(std::string(argv[2]) + ": " + error);
        if (!WriteWholeFile(argv[3], dds))
            return Fail(std::string("cannot write ") + argv[3]);
        return 0;
    }
    return Usage();
}
