/*
 * A fake research configuration and a fixture that installs it as the research-buttons service.
 * Before and after each test, the fixture destroys every singleton, so an award balance read
 * through UseBalance lasts only for that test.
 */
#pragma once

#include "engine/core/SingletoneBase.h"
#include "engine/core/xml/cXmlDocument.h"
#include "game/progress/cAwardManager.h"
#include "game/progress/cResearchButtons.h"
#include "game/services/cScopedService.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// A research configuration of button groups (name, opens after) and special buildings.
class cFakeResearchButtons : public cResearchButtons
{
public:
    // Gives group names in their stored order, followed by the specials.
    void GetAllButtons(std::vector<std::string>& names) const override
    {
        names.clear();
        for (const auto& [name, opensAfter] : buttons)
            names.push_back(name);
        names.insert(names.end(), specials.begin(), specials.end());
    }
    void GetSpecialBuildings(std::vector<std::string>& names) const override { names = specials; }
    // Specials come first, then the groups whose opensAfter is at most the location. For example,
    // groups ("a",0) and ("b",3) at location 2 give the specials followed by "a".
    void GetAvailableButtons(std::vector<std::string>& names, int32_t locationNumber) const override
    {
        names = specials;
        for (const auto& [name, opensAfter] : buttons)
        {
            if (opensAfter <= locationNumber)
                names.push_back(name);
        }
    }

    std::vector<std::pair<std::string, int>> buttons;
    std::vector<std::string> specials;
};

// Installs the fake research configuration and an award balance from XML text; clears both afterwards.
class ProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears singletons left by an earlier test before the fake is installed.
        SingletoneBase::DestroyAll();
        installedResearch.emplace(ResearchButtonsSlot(), &research);
    }
    void TearDown() override
    {
        SingletoneBase::DestroyAll();
    }
    static void UseBalance(const std::string& entries)
    {
        cXmlDocument document;
        ASSERT_TRUE(document.ParseText("<awards_balance>" + entries + "</awards_balance>"));
        // Reads the wrapped entries into the award manager singleton, which TearDown destroys
        // again.
        cAwardManager::GetInstance()->ReadBalance(document.root, "awards_balance.xml");
    }

    cFakeResearchButtons research;
    // Installed in SetUp; declared after research, so it is removed before the fake is destroyed.
    std::optional<cScopedService<cResearchButtons>> installedResearch;
};
