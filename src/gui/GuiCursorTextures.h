// The names of the pointer cursor's pictures by cursor index. Entry 0 is
// none; 1-60 are pairs of a released picture (at the odd index) and its
// pressed one; 61-76 the run arrows and 77-92 the walk arrows, by direction.
// The director textures its cursor model with them; the data tools make a
// picture for each.
#pragma once

#include <cstdint>

inline constexpr std::int32_t kGuiCursorCount = 93;

inline constexpr const char* const kGuiCursorTextures[kGuiCursorCount] = {
    "",
    "gui_mp_defaultu", "gui_mp_defaultd", "gui_mp_walku", "gui_mp_walkd", "gui_mp_invalidu", "gui_mp_invalid",
    "gui_mp_bashu", "gui_mp_bashd", "gui_mp_bashup", "gui_mp_bashdp", "gui_mp_talku", "gui_mp_talkd",
    "gui_mp_notalku", "gui_mp_notalkd", "gui_mp_followu", "gui_mp_followd", "gui_mp_examineu", "gui_mp_examined",
    "gui_mp_noexamu", "gui_mp_noexamd", "gui_mp_transu", "gui_mp_transd", "gui_mp_dooru", "gui_mp_doord",
    "gui_mp_useu", "gui_mp_used", "gui_mp_useup", "gui_mp_usedp", "gui_mp_magicu", "gui_mp_magicd",
    "gui_mp_nomagicu", "gui_mp_nomagicd", "gui_mp_dismineu", "gui_mp_dismined", "gui_mp_dismineup",
    "gui_mp_disminedp", "gui_mp_recmineu", "gui_mp_recmined", "gui_mp_recmineup", "gui_mp_recminedp",
    "gui_mp_locku", "gui_mp_lockd", "gui_mp_doorup", "gui_mp_doordp", "gui_mp_selectu", "gui_mp_selectd",
    "gui_mp_createu", "gui_mp_created", "gui_mp_nocreatu", "gui_mp_nocreatd", "gui_mp_killu", "gui_mp_killd",
    "gui_mp_nokillu", "gui_mp_nokilld", "gui_mp_healu", "gui_mp_heald", "gui_mp_nohealu", "gui_mp_noheald",
    "gui_mp_pickupu", "gui_mp_pickupd",
    "gui_mp_arrun00", "gui_mp_arrun01", "gui_mp_arrun02", "gui_mp_arrun03", "gui_mp_arrun04", "gui_mp_arrun05",
    "gui_mp_arrun06", "gui_mp_arrun07", "gui_mp_arrun08", "gui_mp_arrun09", "gui_mp_arrun10", "gui_mp_arrun11",
    "gui_mp_arrun12", "gui_mp_arrun13", "gui_mp_arrun14", "gui_mp_arrun15",
    "gui_mp_arwalk00", "gui_mp_arwalk01", "gui_mp_arwalk02", "gui_mp_arwalk03", "gui_mp_arwalk04",
    "gui_mp_arwalk05", "gui_mp_arwalk06", "gui_mp_arwalk07", "gui_mp_arwalk08", "gui_mp_arwalk09",
    "gui_mp_arwalk10", "gui_mp_arwalk11", "gui_mp_arwalk12", "gui_mp_arwalk13", "gui_mp_arwalk14",
    "gui_mp_arwalk15",
};
