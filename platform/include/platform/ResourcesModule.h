#pragma once
// Resource modules loaded from module files, and the look-ups of dialog
// templates, accelerators, icons and bitmaps by id.
//
// A module file (made at build time by zyvres-compile, see
// ResourcesCompiler.h) is opened by name as the hand-held opened its
// resource libraries: a name given as "zyvres.dll" means the file
// "zyvres.zrm"; it is looked for first under its plain name (as a path) and
// then in the folder of the running program. A loaded module is a module of
// the resource-text registry (Resources.h): LoadStringW reads its texts and
// UnregisterResourceModule frees it.
//
// A module may fall back on another: every look-up that misses in a
// language module goes on to the program module it falls back on, so a
// language module need only hold what it translates.
#include <platform/Resources.h>
#include <platform/Window.h>
#include <platform/framework/DialogTemplate.h>
#include <string>

// "Name.dll" (any letter case) becomes "Name.zrm"; a folder in front is
// kept; other names are returned unchanged.
std::string ResourceModuleFileName(const std::string& name);

// Loads a module file (name in UTF-8, mapped by ResourceModuleFileName).
// Null when it is found in neither place or is not a sound module file;
// error, when given, then tells why.
HINSTANCE LoadResourceModule(const std::string& name, std::string* error = nullptr);

// Look-ups in module that miss go on to fallback (null: none). A text of
// module whose printf conversions differ from the fallback's text of the same
// id is dropped, so the fallback's text is used in its place. False for an
// unknown module or fallback, or when the chain would loop.
bool SetResourceModuleFallback(HINSTANCE module, HINSTANCE fallback);

// The dialog template with that id, or null. The record belongs to the
// module and lives as long as it. Texts given by id inside it are read from
// the module the dialog is made with.
const DialogTemplate* FindResourceDialog(HINSTANCE module, unsigned id);

// Makes FindDialogTemplate (and so the dialogs made by id) look in the
// framework's resource module (AfxGetResourceHandle) and what it falls back
// on. Loading a module installs it when no other finder is installed.
void InstallResourceDialogFinder();

// A new accelerator table from the module's table with that id (the caller
// destroys it with DestroyAcceleratorTable); null when there is none.
HACCEL LoadResourceAccelerators(HINSTANCE module, unsigned id);

// Design size and density of an icon or bitmap resource; false when the
// module has none with that id or the image cannot be decoded.
enum class ResourceImageKind
{
    Icon,
    Bitmap,
};
bool GetResourceImageInfo(HINSTANCE module, ResourceImageKind kind, unsigned id, int* width, int* height,
                          int* dpi);

// A new icon (the caller destroys it with DestroyIcon) from the icon
// resource, stretched to width by height (0 keeps the design size). The
// image's transparent pixels (alpha below one half) become the mask.
HICON LoadResourceIcon(HINSTANCE module, unsigned id, int width = 0, int height = 0);

// A new 32-bit DIB section (the caller deletes it) holding the bitmap
// resource at its design size; its header gives the design density as
// pixels per metre ((dpi x 3937 + 50) / 100), as a bitmap file would.
HBITMAP LoadResourceBitmap(HINSTANCE module, unsigned id);
