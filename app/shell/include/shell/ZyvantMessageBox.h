#pragma once
// The program's own message box and its alert sounds.
//
// Screens ask and report through one box drawn in the program's colours,
// called with the system message box's style flags and answering with its
// result codes (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No;
// -1 when nothing was chosen or no box could be shown). The button texts
// come from the resource module. The box is modal: while it is open the
// rest of the program's messages (timers, instrument messages) keep flowing.
#include <platform/Window.h>
#include <string>
#include <vector>

class CStringList;

// Template and control ids of the box.
constexpr UINT kMessageBoxTemplate = 221;
constexpr int kMessageBoxButton3 = 1159;
constexpr int kMessageBoxCaptionBar = 5009;
constexpr int kMessageBoxOneLineText = 1161;
constexpr int kMessageBoxWrappedText = 1164;
constexpr std::size_t kMessageBoxTextMax = 1023;

// The resource-text ids of the buttons of a style (one to three).
std::vector<unsigned> MessageBoxButtonTexts(UINT style);
// Which button (0 to 2) is the default of a style with that many buttons.
int MessageBoxDefaultButton(UINT style, int buttons);
// The icon resource of a style, 0 for none.
unsigned MessageBoxIcon(UINT style);
// The result of clicking button index (0 to 2) showing text id.
int MessageBoxClickResult(int index, unsigned textId);
// The result of Enter on the focused button, and of Escape; -1 keeps the box open
// for Escape boxes that have no way out by key.
int MessageBoxEnterResult(int index, unsigned textId, int buttons);
int MessageBoxEscapeResult(const std::vector<unsigned>& texts);
// The text as the box shows it: cut to 1023 characters, trimmed, runs of
// blanks made one space, blanks around line breaks and "|" removed; line
// breaks and "|" themselves are kept.
std::wstring PrepareMessageText(const std::wstring& text);

int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT style);
void ShowResourceMessageBox(unsigned textId, unsigned captionId, HWND parent, UINT style);
void ShowErrorMessageByCode(int code);
// Plays the alert sound of a kind without waiting; kinds above 12 only stop
// a playing sound. Nothing happens while the sound switch is off.
void PlayAlertSound(int kind);
// The sound file of a kind (empty above 12).
std::wstring AlertSoundFile(int kind);
