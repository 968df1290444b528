#pragma once

#include "engine/core/geometry/GeometryTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class cGameObject;
class cGameState;

// The global panel's row of upgrade buttons, on which research points buy the next level of the current upgrade
// group's researches (`BuyResearchLevel`, which checks the balance of the moment of the click), with the bubble
// that names the research under the pointer, the effect that plays where a level was bought and the arrow that
// points from a closed location at the upgrade it still needs.
//
// Button i offers the current group's research i: hidden while that research is not yet available (level -1) or
// when the group has fewer names, "done" and disabled once complete, disabled with "no_stars" while its price is
// more than the points. A disabled button takes the buttons' dim look, grey, and its name and price turn light on it. The group moves on at a refresh once it is complete and the next group has opened. Main
// thread only.
class cUpgradeRow
{
public:
    // The row's parts as the panel found them in its scene; a missing one leaves its feature out.
    struct sParts
    {
        std::vector<cGameObject*> buttons;
        cGameObject* bubble = nullptr;
        cGameObject* arrow = nullptr;
        cGameObject* effect = nullptr;
    };

    // Takes the parts and answers the buttons' clicks and hovers; the bubble and the arrow start hidden. onBought
    // is called after every level bought.
    void Attach(sParts parts, std::function<void()> onBought);
    // Shows the current player's offer (none without a player); the bubble and the arrow go.
    void Refresh();
    // Points the arrow at the button of the first requirement ("name#N") that is not unlocked yet and whose research
    // the current group shows; when none qualifies the arrow stays as it was.
    void PointAtNeededUpgrade(const std::string& location, const std::vector<std::string>& requirements);
    void HideArrow();

    const std::vector<cGameObject*>& GetButtons() const { return m_parts.buttons; }
    cGameObject* GetBubble() const { return m_parts.bubble; }
    cGameObject* GetResearchEffect() const { return m_parts.effect; }

private:
    // The current group's research names; the group moves on once it is complete and the next one has opened.
    static std::vector<std::string> CurrentGroupNames(cGameState& state, bool mayAdvance);
    void ShowButton(cGameObject* button, const std::string& texture, bool shown, bool complete, bool affordable,
                    int32_t level) const;
    // The name and the price in the ink of the tile's look: the scene's on an available tile, light on a dim one.
    void InkLabels(cGameObject* button) const;
    static void SetTexts(cGameObject* button, const std::string& name, int32_t price);
    // The research the button offers now to the current player; nothing for a button that offers none.
    std::optional<std::string> OfferedResearch(const cGameObject* button) const;
    void OnClick(cGameObject* button);
    void OnOver(cGameObject* button);
    void OnOut(cGameObject*);
    void PlayBoughtEffect(const cGameObject& button);
    // The button of the research a requirement names, when it shows in the current group; else null.
    cGameObject* FindNeededButton(const std::string& requirement, const std::vector<std::string>& names) const;
    void PointArrowAt(cGameObject& button);

    sParts m_parts;
    std::function<void()> m_onBought;
    // The labels' ink on an available tile, as the scene gives it to the first tile's name.
    cColor m_tileInk{1.0f, 1.0f, 1.0f, 1.0f};
};
