#pragma once
// The registry of resource modules shared by the text table and the module
// loader. Every access holds ResourceRegistryLock().
#include <map>
#include <mutex>
#include <platform/Resources.h>
#include <platform/ResourcesCompiler.h>
#include <platform/Window.h>
#include <platform/framework/DialogTemplate.h>
#include <string>
#include <vector>

struct ResourceModule
{
    std::map<unsigned, std::wstring> texts;
    std::map<unsigned, DialogTemplate> dialogs;
    std::map<unsigned, std::vector<ACCEL>> accelerators;
    std::map<unsigned, ResourceImageData> icons;
    std::map<unsigned, ResourceImageData> bitmaps;
    ResourceModule* fallback = nullptr;
};

std::mutex& ResourceRegistryLock();
// The registered module behind a handle, or null.
ResourceModule* FindResourceModuleLocked(HINSTANCE module);
// Adds a module to the registry and returns its handle.
HINSTANCE RegisterResourceModuleObject(ResourceModule* module);
