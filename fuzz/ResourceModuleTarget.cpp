// Resource modules (language modules come from outside the program): the
// module reader, and the texts, icons and bitmaps taken from a loaded module.
#include "FuzzSupport.h"

#include <platform/ResourcesCompiler.h>
#include <platform/ResourcesModule.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResourceModuleData module;
    std::string error;
    if (!DecodeResourceModule(data, size, module, error))
        return 0;
    const std::string path = FuzzInputFile(data, size, "fuzz.zrm");
    HINSTANCE loaded = LoadResourceModule(path, &error);
    if (loaded == nullptr)
        return 0;
    for (const auto& [id, text] : module.texts)
    {
        wchar_t buffer[600];
        LoadStringW(loaded, id, buffer, 600);
    }
    for (const auto& [id, image] : module.bitmaps)
        if (HBITMAP bitmap = LoadResourceBitmap(loaded, id))
            DeleteObject(bitmap);
    for (const auto& [id, image] : module.icons)
        if (HICON icon = LoadResourceIcon(loaded, id, 0, 0))
            DestroyIcon(icon);
    for (const auto& [id, dialog] : module.dialogs)
        FindResourceDialog(loaded, id);
    UnregisterResourceModule(loaded);
    return 0;
}
