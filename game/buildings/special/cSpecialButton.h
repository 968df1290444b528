#pragma once

#include <string>

// One context-menu button a level script gave its special building: the menu button's name, the script functions
// that answer its click and its enabled state (each called with the building's script handle), and the hint pop-up
// shown over it (also the name of the scene the pop-up is built from).
struct cSpecialButton
{
    std::string m_name;
    std::string m_clickFunction;
    std::string m_enabledFunction;
    std::string m_popupName;
};
