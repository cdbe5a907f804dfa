#include <cctype>
#include <climits>
#include <dlfcn.h>
#include <platform/DynamicLoader.h>
#include <unistd.h>

std::string SharedLibraryFileName(const std::string& name)
{
    std::string::size_type slash = name.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);

    auto lower = [](std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    if (file.size() <= 4 || lower(file.substr(file.size() - 4)) != ".dll")
        return name;
    std::string base = lower(file.substr(0, file.size() - 4));
    if (base.compare(0, 3, "lib") != 0)
        base = "lib" + base;
    return folder + base + ".so";
}

std::string LoaderProgramFolder()
{
    char path[PATH_MAX + 1];
    ssize_t length = ::readlink("/proc/self/exe", path, PATH_MAX);
    if (length <= 0)
        return std::string();
    std::string program(path, static_cast<size_t>(length));
    std::string::size_type slash = program.find_last_of('/');
    if (slash == std::string::npos)
        return std::string();
    return program.substr(0, slash == 0 ? 1 : slash);
}

void* LoadSharedLibrary(const std::string& name)
{
    if (name.empty())
        return nullptr;
    std::string file = SharedLibraryFileName(name);
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr)
        return handle;

    // Then from the program's folder (by file name only).
    std::string folder = LoaderProgramFolder();
    if (folder.empty())
        return nullptr;
    std::string::size_type slash = file.find_last_of('/');
    std::string leaf = slash == std::string::npos ? file : file.substr(slash + 1);
    std::string path = (folder == "/" ? folder : folder + "/") + leaf;
    if (path == file)
        return nullptr;
    return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindSharedLibrarySymbol(void* handle, const std::string& symbol)
{
    if (handle == nullptr || symbol.empty())
        return nullptr;
    return ::dlsym(handle, symbol.c_str());
}

bool FreeSharedLibrary(void* handle)
{
    if (handle == nullptr)
        return false;
    return ::dlclose(handle) == 0;
}
