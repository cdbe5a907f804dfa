#include <map>
#include <mutex>
#include <platform/Resources.h>
#include <set>
#include <string>

namespace
{
struct ResourceModule
{
    std::map<unsigned, std::wstring> texts;
};

std::mutex& RegistryLock()
{
    static std::mutex lock;
    return lock;
}

std::set<ResourceModule*>& Registry()
{
    static std::set<ResourceModule*> modules;
    return modules;
}

ResourceModule* Find(HINSTANCE module)
{
    auto& modules = Registry();
    auto it = modules.find(static_cast<ResourceModule*>(module));
    return it == modules.end() ? nullptr : *it;
}
} // namespace

HINSTANCE RegisterResourceModule(const ResourceText* texts, std::size_t count)
{
    auto* module = new ResourceModule;
    for (std::size_t i = 0; texts && i < count; ++i)
        if (texts[i].text)
            module->texts[texts[i].id] = texts[i].text;
    std::lock_guard<std::mutex> guard(RegistryLock());
    Registry().insert(module);
    return module;
}

bool SetResourceText(HINSTANCE module, unsigned id, const wchar_t* text)
{
    if (!text)
        return false;
    std::lock_guard<std::mutex> guard(RegistryLock());
    ResourceModule* found = Find(module);
    if (!found)
        return false;
    found->texts[id] = text;
    return true;
}

bool UnregisterResourceModule(HINSTANCE module)
{
    std::lock_guard<std::mutex> guard(RegistryLock());
    ResourceModule* found = Find(module);
    if (!found)
        return false;
    Registry().erase(found);
    delete found;
    return true;
}

int LoadStringW(HINSTANCE module, unsigned id, wchar_t* buffer, int buffer_size)
{
    if (!buffer || buffer_size < 1)
        return 0;
    buffer[0] = 0;
    std::lock_guard<std::mutex> guard(RegistryLock());
    ResourceModule* found = Find(module);
    if (!found)
        return 0;
    auto it = found->texts.find(id);
    if (it == found->texts.end())
        return 0;
    std::size_t n = it->second.size();
    if (n > static_cast<std::size_t>(buffer_size) - 1)
        n = static_cast<std::size_t>(buffer_size) - 1;
    it->second.copy(buffer, n);
    buffer[n] = 0;
    return static_cast<int>(n);
}
