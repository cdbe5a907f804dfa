#include <ui/framework/DebugLogAccess.h>

DebugLogManager* GetDebugLogManager(autocreate_ptr<DebugLogManager>& holder)
{
    return holder.get();
}

DebugLogManager* GetDebugLogManager()
{
    return g_debug.get();
}

int CallTextHandler(TextHandler* object, const CString& text, int first, int second)
{
    if (object == nullptr)
        return 0;
    return object->HandleText(text.GetString(), text.GetLength(), first, second);
}
