#include "ui/ResourceRegistry.h"

#include <set>

namespace
{
std::set<ResourceModule*>& Registry()
{
    static std::set<ResourceModule*> modules;
    return modules;
}
} // namespace

std::mutex& ResourceRegistryLock()
{
    static std::mutex lock;
    return lock;
}

ResourceModule* FindResourceModuleLocked(HINSTANCE module)
{
    auto& modules = Registry();
    auto it = modules.find(static_cast<ResourceModule*>(module));
    return it == modules.end() ? nullptr : *it;
}

HINSTANCE RegisterResourceModuleObject(ResourceModule* module)
{
    std::lock_guard<std::mutex> guard(ResourceRegistryLock());
    Registry().insert(module);
    return module;
}

HINSTANCE RegisterResourceModule(const ResourceText* texts, std::size_t count)
{
    auto* module = new ResourceModule;
    for (std::size_t i = 0; texts && i < count; ++i)
        if (texts[i].text)
            module->texts[texts[i].id] = texts[i].text;
    return RegisterResourceModuleObject(module);
}

bool SetResourceText(HINSTANCE module, unsigned id, const wchar_t* text)
{
    if (!text)
        return false;
    std::lock_guard<std::mutex> guard(ResourceRegistryLock());
    ResourceModule* found = FindResourceModuleLocked(module);
    if (!found)
        return false;
    found->texts[id] = text;
    return true;
}

bool UnregisterResourceModule(HINSTANCE module)
{
    std::lock_guard<std::mutex> guard(ResourceRegistryLock());
    ResourceModule* found = FindResourceModuleLocked(module);
    if (!found)
        return false;
    Registry().erase(found);
    // Modules that fell back on this one now end their chain here.
    for (ResourceModule* other : Registry())
        if (other->fallback == found)
            other->fallback = nullptr;
    delete found;
    return true;
}

int LoadStringW(HINSTANCE module, unsigned id, wchar_t* buffer, int buffer_size)
{
    if (!buffer || buffer_size < 1)
        return 0;
    buffer[0] = 0;
    std::lock_guard<std::mutex> guard(ResourceRegistryLock());
    for (ResourceModule* m = FindResourceModuleLocked(module); m; m = m->fallback)
    {
        auto it = m->texts.find(id);
        if (it == m->texts.end())
            continue;
        std::size_t n = it->second.size();
        if (n > static_cast<std::size_t>(buffer_size) - 1)
            n = static_cast<std::size_t>(buffer_size) - 1;
        it->second.copy(buffer, n);
        buffer[n] = 0;
        return static_cast<int>(n);
    }
    return 0;
}
