#pragma once

#include "game/buildings/cBuilding.h"

#include <cstdint>
#include <string>

// A building that makes the resort more attractive ("raiting_button_0" to "raiting_button_5"): while it is owned
// and working its "people" (default 1) count in the resources panel's capacity, which the tourist wait brings in.
// A sale or demolition takes them out again; buying it back counts them once more.
class cRatingBuilding : public cBuilding
{
public:
    static constexpr const char* kPrefix = "raiting_button_";
    static constexpr int32_t kKindBase = 20;

    cRatingBuilding(const std::string& typeName, cGameObject* parent);

    void Update(float dt) override;
    void OnProcessComplete() override;
    // The menu without "upgrade"; the base building has bound "sell" and "remove".
    void OnOwnerClick() override;
    int32_t GetKindIndex() const override;
    void OnSelected() override;

    int32_t GetPeople() const { return m_people; }

private:
    void Uncount();

    int32_t m_people = 1;
    bool m_peopleNotCounted = true;
};
