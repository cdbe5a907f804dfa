#include <platform/DynamicLoader.h>
#include <platform/Folders.h>
#include <platform/MessageBox.h>
#include <platform/framework/String.h>
#include <string>
#include <ui/utility/OptionalLibrary.h>

bool LoadOptionalLibrary(void** module, const char* name, int* shown, HWND owner, int messageFlag,
                         UINT messageId)
{
    (void)messageFlag;
    if (module)
        *module = nullptr;
    if (name == nullptr || *name == '\0')
        return false;
    void* handle = LoadSharedLibrary(name);
    std::string folder = Folders::ProgramFolder();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::string full = folder + name;
    if (handle == nullptr)
        handle = LoadSharedLibrary(full);
    if (module)
        *module = handle;
    if (handle != nullptr)
        return true;
    if (shown == nullptr || *shown == 0)
    {
        CString text;
        text.LoadString(messageId);
        text += CString(full.c_str());
        ::MessageBoxW(owner, text.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        if (shown)
            *shown = 1;
    }
    return false;
}
