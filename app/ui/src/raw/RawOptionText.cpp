#include <algorithm>
#include <cstring>
#include <ui/core/DialogDataFile.h>
#include <ui/raw/RawOptionText.h>

namespace
{
constexpr int kSavedFile = 27;
constexpr int kSavedLayout = 12025;
constexpr int kTextSize = 1024;
} // namespace

bool SaveOptionText(const std::string& text)
{
    char buffer[kTextSize] = {};
    std::memcpy(buffer, text.data(), std::min<std::size_t>(text.size(), kTextSize - 1));
    DialogDataFile saved(GetDialogDataFolder().c_str(), kSavedFile, kSavedFile, kSavedLayout, false);
    if (saved.Write(buffer, kTextSize, 1) != 1)
        return false;
    return saved.Close();
}

bool LoadOptionText(std::string& text)
{
    char buffer[kTextSize] = {};
    DialogDataFile saved(GetDialogDataFolder().c_str(), kSavedFile, kSavedFile, kSavedLayout, true);
    if (saved.Read(buffer, kTextSize, 1, 1) != 1)
        return false;
    buffer[kTextSize - 1] = '\0';
    if (buffer[0] == '\0')
        return false;
    text = buffer;
    return true;
}
