#pragma once

#include <string>

class cXmlNode;

// Prepares the engine for a game: chooses the folder of localized resources and reads the engine's configuration,
// the XML resource "game_config" (the file "game_config.xml" of the data sources), into the services.
//
// "game_config.xml": the root's children are read in document order by their names, each occurrence where it
// stands; anything else is ignored, and a missing attribute takes its default.
//   texts/text name            a text table (an XML resource) for the text manager, for the given platform
//   config invert_horizontal   the text renderer's mirror switch (bool)
//   config skip_wrap           the text renderer's no-wrap switch (bool)
//   config localename          forces the language when not empty
//   appstore link/enabled/visible   the configuration values app_link, app_enabled, app_visible ("", false, false)
//   fonts/font name id no_filter    font id (decimal prefix, 0 otherwise) to font resource, drawn unfiltered
//   cursors/cursor name model offset     a software cursor: its model and hot-spot offset ("x y z", missing 0)
//   cursors/cursor image hot_spot        its hardware form: an image resource and the hot spot ("x y" pixels)
class cFrameworkUtils
{
public:
    // The folder of localized resources: prefix + "localization." + the language when that folder holds something,
    // else prefix + "localization.en" when that one does, else prefix + "localization".
    static std::string GetLocalizationFolder(const std::string& prefix);
    // Reads "game_config" for the platform (handed to the text manager with every text table). A missing resource
    // is fatal ("game_config.xml is missing!"): the engine cannot start without it.
    static void InitEngine(const std::string& platform);
    // The sections of one configuration root, as InitEngine reads them.
    static void ReadConfig(const cXmlNode& root, const std::string& platform);
};
