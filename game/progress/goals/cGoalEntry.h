#pragma once

#include <vector>

class cGameObject;
struct cGoalRecord;

// One goal slot on screen (a panel goal or a task of the goals window): the container that shows while the slot
// is used, its details (any may be missing from the scene) and the goal icons, of which the record's one shows.
class cGoalEntry
{
public:
    // Counters of this target or more use the long set of texts.
    static constexpr unsigned kLongTarget = 100;

    // Looks the details up among the holder's children; every other child is an icon.
    cGoalEntry(cGameObject* container, cGameObject* holder, cGameObject* text);

    void Fill(const cGoalRecord& record) const;
    void Hide() const;
    cGameObject* GetBack() const { return m_pBack; }

private:
    struct cCounter
    {
        cGameObject* cur = nullptr;
        cGameObject* need = nullptr;
        cGameObject* slash = nullptr;
    };
    static void ShowCounter(const cCounter& counter, bool shown);
    static void FillCounter(const cCounter& counter, const cGoalRecord& record);

    cGameObject* m_pContainer;
    cGameObject* m_pText;
    cGameObject* m_pBack = nullptr;
    cGameObject* m_pDoneBack = nullptr;
    cGameObject* m_pDoneCheck = nullptr;
    cCounter m_short;
    cCounter m_long;
    cGameObject* m_stars[3] = {};
    std::vector<cGameObject*> m_icons;
};
