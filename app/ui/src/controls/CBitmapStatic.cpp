#include <core/util/TextHelpers.h>
#include <string>
#include <ui/controls/CBitmapStatic.h>

int CBitmapStatic::ResolveBitmapPath(const CString& name, CString* path, int* missing, int* same) const
{
    const std::wstring text = name.GetString();
    const std::size_t separator = text.find_last_of(L"\\/");
    const std::wstring folder =
        separator == std::wstring::npos ? std::wstring() : text.substr(0, separator + 1);
    std::wstring file = separator == std::wstring::npos ? text : text.substr(separator + 1);
    // Only a point within the file name starts its extension.
    const std::size_t dot = file.rfind(L'.');
    if (dot != std::wstring::npos)
        file.erase(dot);
    const CString resolved((folder + file + L".bmp").c_str());
    const bool exists = !file.empty() && FileExists(String(resolved.GetString()));
    if (path)
        *path = resolved;
    if (missing)
        *missing = exists ? 0 : 1;
    if (same)
        *same = resolved == m_strBitmapPath ? 1 : 0;
    return exists ? 1 : 0;
}
