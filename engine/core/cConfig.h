#pragma once

#include "engine/core/properties/PropertyBinders.h"
#include "engine/core/properties/cPropertyTable.h"
#include "engine/core/cSingleton.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The process-wide store of named settings. Every value is text under a name; a subsystem that owns a setting
// binds its own variable to the name, after which the store reads and writes that variable. The store also
// computes the profile folder (the configuration file, the logs and the player data live there) and publishes
// it as "log_directory" and "engine_directory".
class cConfig : public cSingleton<cConfig>
{
    friend class cSingleton<cConfig>;

public:
    // Shows an error to the player: (text, title), UTF-8.
    using MessageHook = std::function<void(const std::string& text, const std::string& title)>;

    static constexpr const char* kCompanyFolderName = "Tamberlyn labs";

    // Stores the text under the name; a bound variable receives it through its binder.
    void SetText(const std::string& name, const std::string& text);
    // The text of the name; the empty text when the name has no value.
    const std::string& GetText(const std::string& name);

    // Binds an owner's variable to the name (the store takes the binder). A text the name already holds (a
    // default or a value read from the file) goes into the variable now. Only bound names are saved.
    void Bind(const std::string& name, cPropertyBinder* binder);
    void BindInt(const std::string& name, int32_t* variable);
    void BindBool(const std::string& name, bool* variable);
    void BindFloat(const std::string& name, float* variable);
    // Accessors of an owner object (pass nullptr for an absent getter or setter), as cPropertyTable takes them.
    template <class Owner, class Getter, class Setter>
    void BindBoolAccessors(const std::string& name, Owner* target, Getter getter, Setter setter)
    {
        Bind(name, MakeAccessorBinder<cBoolText>(target, getter, setter));
    }
    template <class Owner, class Getter, class Setter>
    void BindTextAccessors(const std::string& name, Owner* target, Getter getter, Setter setter)
    {
        Bind(name, MakeAccessorBinder<cStringText>(target, getter, setter));
    }
    const std::vector<std::string>& GetBoundNames() const { return m_boundNames; }

    // Creates the profile folder "<app-data>/Tamberlyn labs/<short_name>" and reads "<short_name>.xml" from it.
    // False (after telling the player) only when the folder cannot be made; a missing or damaged file gives
    // the defaults.
    bool Load();
    // Replaces the configuration file with the bound names and their values; false (logged) on failure, which
    // keeps the old file.
    bool Save();
    // Takes the values of a configuration text (root "config", children "item" with "id" and "value"); false,
    // logged with `source`, when the text does not parse. A text with another root changes nothing.
    bool ReadText(std::string_view text, std::string_view source);

    const std::string& GetProfileFolder() const { return m_profileFolder; }
    const std::string& GetFilePath() const { return m_filePath; }

    // Replaces how errors are shown (tests record them; the game shows a message box). A null hook restores the
    // default, which writes to stderr.
    static void SetMessageHook(MessageHook hook);

private:
    cConfig();
    ~cConfig() override = default;

    void ReadFile();

    cPropertyTable m_values;
    std::vector<std::string> m_boundNames;
    std::string m_profileFolder;
    std::string m_filePath;
    std::string m_scratch;
};
