#pragma once
// The program's numbered menu button: the generic bitmap button sized for
// the screen, whose entry icons come from the program module through one
// icon cache. An icon that cannot be had (or id 0) shows the program's
// default icon 1003 instead.
#include <ui/controls/QXCoreGenericBitmapButton.h>

class CEGenericBitmapButton : public QXCoreGenericBitmapButton
{
public:
    CEGenericBitmapButton();
    ~CEGenericBitmapButton() override = default;

    HICON LoadEntryIcon(int iconId) override;

    // The icon of the id at that size from the cache (loaded on first use);
    // null when the program module has no such icon.
    static HICON CachedIcon(int iconId, int cx, int cy);
};
