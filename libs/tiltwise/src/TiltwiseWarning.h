#pragma once

// Tiltwise's failures show a modal "Warning" box with no owner window: the
// fitting steps with the stop icon, everything else with the exclamation
// icon. The failing operation reports its failure through its result too.

#include <string>

enum class TiltwiseIcon
{
    Exclamation,
    Stop,
};

void ShowTiltwiseWarning(const std::wstring& text, TiltwiseIcon icon = TiltwiseIcon::Exclamation);
