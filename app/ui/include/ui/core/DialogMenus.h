#pragma once
// The data behind a screen's bar-button drop-down menus and the commands
// added to the bar's menu button. Items stand for one or more alternatives
// of which one is shown; the program-level screen builds the pop-up menus
// from these records and frees a button's records with FreeMenuItemRecord
// before it replaces them.
#include <map>
#include <platform/framework/String.h>
#include <string>
#include <vector>

struct MenuAlternativeRecord
{
    int image = 0;
    UINT textId = 0;
    signed char shortcut = 0;
    bool hasText = false;
    std::string text; // shown in place of the text id's string when hasText
    UINT value = 0;
    MenuAlternativeRecord* next = nullptr;
};

struct MenuItemRecord
{
    int position = 0;
    UINT buttonId = 0;
    int shown = 0;
    int reserved = 0;
    MenuAlternativeRecord* alternatives = nullptr;
    MenuItemRecord* next = nullptr;
};

struct MenuItemDefinition
{
    int image = 0;
    UINT textId = 0;
    UINT value = 0;
    signed char shortcut = 0;
    BOOL select = FALSE;
};

// Frees a chain of item records with their alternatives.
void FreeMenuItemRecord(MenuItemRecord* first);
