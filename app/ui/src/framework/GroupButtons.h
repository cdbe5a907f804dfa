#pragma once
// Bar buttons that screens and pages add beside their fields and as
// control groups; the screen base and the page base share these.
#include <memory>
#include <platform/framework/Wnd.h>
#include <ui/controls/CEButtonDlgBar.h>
#include <ui/core/DialogCallbacks.h>
#include <ui/core/DialogHandlerMaps.h>
#include <vector>

namespace GroupButtons
{
constexpr int kMaxGroups = 20;
constexpr int kBarButtonStyle = 1261;

// Adds the field menu buttons the flags ask for beside control; 0 when all
// were made (or at once when an id lies outside its range or the control
// is missing, nothing made), 1 when one could not be made.
int AddFieldMenuButtons(CWnd& host, std::vector<std::unique_ptr<CWnd>>& list, int flags, UINT controlId,
                        const UINT ids[5], int alignment);
// A control group: a bar button with stateCount command states. With
// numbering its id is *nextGroupId (which moves on) and each command is
// entered with its handler into handlers. The group's index, or -1.
int AddControlGroup(CWnd& host, std::vector<std::unique_ptr<CWnd>>& groups, DialogHandlerMaps& handlers,
                    UINT* nextGroupId, int stateCount, CommandCallback* const* handlerObjects,
                    const int* firstIcons, const int* secondIcons, const int* thirdIcons, const int* commands,
                    BOOL numbering, const RECT* rect);
// The current command of a group button, 0 for none.
int CurrentCommand(CWnd* button);
} // namespace GroupButtons
