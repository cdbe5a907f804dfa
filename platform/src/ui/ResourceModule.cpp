#include "ResourceRegistry.h"

#include <algorithm>
#include <cctype>
#include <platform/CheckedFormat.h>
#include <platform/DynamicLoader.h>
#include <platform/GdiImage.h>
#include <platform/ResourcesModule.h>
#include <platform/framework/WinApp.h>

namespace
{
// Texts in a module file are checked UTF-8 already.
std::wstring Wide(const std::string& text)
{
    std::wstring out;
    std::size_t i = 0;
    while (i < text.size())
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
        uint32_t v = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            v = (v << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out += static_cast<wchar_t>(v);
        i += extra + 1;
    }
    return out;
}

DialogTemplate ToTemplate(const ResourceDialogData& d)
{
    DialogTemplate t;
    t.style = d.style;
    t.exStyle = d.exStyle;
    t.x = d.x;
    t.y = d.y;
    t.cx = d.cx;
    t.cy = d.cy;
    t.caption = Wide(d.caption);
    t.captionId = d.captionId;
    t.fontName = Wide(d.fontName);
    t.fontPointSize = d.fontPointSize;
    for (const auto& item : d.items)
    {
        DialogItemTemplate i;
        i.className = Wide(item.className);
        i.id = item.id;
        i.text = Wide(item.text);
        i.textId = item.textId;
        i.style = item.style;
        i.exStyle = item.exStyle;
        i.x = item.x;
        i.y = item.y;
        i.cx = item.cx;
        i.cy = item.cy;
        t.items.push_back(std::move(i));
    }
    return t;
}

bool ReadModuleFile(const std::string& path, ResourceModuleData& data, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
    {
        error = "cannot read " + path;
        return false;
    }
    if (!DecodeResourceModule(bytes.data(), bytes.size(), data, error))
    {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// The image resource with that id, searched along the fallback chain; a
// copy, so that it can be decoded without the registry lock.
bool FindImage(HINSTANCE module, ResourceImageKind kind, unsigned id, ResourceImageData& image)
{
    std::lock_guard<std::mutex> guard(ResourceRegistryLock());
    for (ResourceModule* m = FindResourceModuleLocked(module); m; m = m->fallback)
    {
        auto& table = kind == ResourceImageKind::Icon ? m->icons : m->bitmaps;
        auto it = table.find(id);
        if (it != table.end())
        {
            image = it->second;
            return true;
        }
    }
    return false;
}

bool DecodeResourceImage(const ResourceImageData& data, RasterImage& image)
{
    return DecodeImage(data.bytes.data(), data.bytes.size(), image);
}

// Nearest-pixel scaling: icons are small and their edges should stay hard.
RasterImage Scaled(const RasterImage& source, int width, int height)
{
    if (width <= 0 || height <= 0 || (width == source.width && height == source.height))
        return source;
    RasterImage out = source;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
    {
        int sy = static_cast<int>(static_cast<long long>(y) * source.height / height);
        for (int x = 0; x < width; ++x)
        {
            int sx = static_cast<int>(static_cast<long long>(x) * source.width / width);
            out.pixels[static_cast<std::size_t>(y) * width + x] =
                source.pixels[static_cast<std::size_t>(sy) * source.width + sx];
        }
    }
    return out;
}

const DialogTemplate* FindInFrameworkModule(unsigned templateId)
{
    return FindResourceDialog(AfxGetResourceHandle(), templateId);
}
} // namespace

std::string ResourceModuleFileName(const std::string& name)
{
    std::string out = name;
    std::replace(out.begin(), out.end(), '\\', '/');
    if (out.size() >= 4)
    {
        std::string tail = out.substr(out.size() - 4);
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (tail == ".dll")
            out = out.substr(0, out.size() - 4) + ".zrm";
    }
    return out;
}

HINSTANCE LoadResourceModule(const std::string& name, std::string* error)
{
    std::string why;
    ResourceModuleData data;
    std::string file = ResourceModuleFileName(name);
    bool loaded = !file.empty() && ReadModuleFile(file, data, why);
    if (!loaded && !file.empty() && file[0] != '/')
    {
        std::string folder = LoaderProgramFolder();
        std::string inFolder;
        if (!folder.empty() && ReadModuleFile(folder + "/" + file, data, inFolder))
            loaded = true;
        else if (why.rfind("cannot read", 0) == 0 && !inFolder.empty())
            why = inFolder; // the program folder's reason tells more than a missing plain name
    }
    if (!loaded)
    {
        if (error)
            *error = file.empty() ? "no module name" : why;
        return nullptr;
    }
    auto* module = new ResourceModule;
    for (const auto& [id, text] : data.texts)
        module->texts[id] = Wide(text);
    for (const auto& [id, dialog] : data.dialogs)
        module->dialogs[id] = ToTemplate(dialog);
    for (const auto& [id, list] : data.accelerators)
    {
        std::vector<ACCEL>& table = module->accelerators[id];
        for (const auto& a : list)
            table.push_back(ACCEL{a.flags, a.key, a.command});
    }
    module->icons = std::move(data.icons);
    module->bitmaps = std::move(data.bitmaps);
    HINSTANCE handle = RegisterResourceModuleObject(module);
    DialogTemplateFinder previous = SetDialogTemplateFinder(FindInFrameworkModule);
    if (previous && previous != FindInFrameworkModule)
        SetDialogTemplateFinder(previous); // a finder of the program's own stays
    return handle;
}

bool SetResourceModuleFallback(HINSTANCE module, HINSTANCE fallback)
{
    std::lock_guard<std::mutex> guard(ResourceRegistryLock());
    ResourceModule* m = FindResourceModuleLocked(module);
    ResourceModule* f = fallback ? FindResourceModuleLocked(fallback) : nullptr;
    if (!m || (fallback && !f))
        return false;
    for (ResourceModule* step = f; step; step = step->fallback)
        if (step == m)
            return false;
    m->fallback = f;
    // The program formats a text with the arguments of its own text of that
    // id: a translation whose printf conversions differ is not used, so the
    // program's text stands in for it.
    for (auto it = m->texts.begin(); it != m->texts.end();)
    {
        const std::wstring* own = nullptr;
        for (ResourceModule* step = f; step && !own; step = step->fallback)
        {
            auto found = step->texts.find(it->first);
            if (found != step->texts.end())
                own = &found->second;
        }
        if (own != nullptr && !SameConversions(it->second, *own))
            it = m->texts.erase(it);
        else
            ++it;
    }
    return true;
}

const DialogTemplate* FindResourceDialog(HINSTANCE module, unsigned id)
{
    std::lock_guard<std::mutex> guard(ResourceRegistryLock());
    for (ResourceModule* m = FindResourceModuleLocked(module); m; m = m->fallback)
    {
        auto it = m->dialogs.find(id);
        if (it != m->dialogs.end())
            return &it->second;
    }
    return nullptr;
}

void InstallResourceDialogFinder()
{
    SetDialogTemplateFinder(FindInFrameworkModule);
}

HACCEL LoadResourceAccelerators(HINSTANCE module, unsigned id)
{
    std::vector<ACCEL> table;
    {
        std::lock_guard<std::mutex> guard(ResourceRegistryLock());
        ResourceModule* m = FindResourceModuleLocked(module);
        for (; m; m = m->fallback)
        {
            auto it = m->accelerators.find(id);
            if (it != m->accelerators.end())
            {
                table = it->second;
                break;
            }
        }
        if (!m)
            return nullptr;
    }
    return CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
}

bool GetResourceImageInfo(HINSTANCE module, ResourceImageKind kind, unsigned id, int* width, int* height,
                          int* dpi)
{
    ResourceImageData data;
    RasterImage image;
    if (!FindImage(module, kind, id, data) || !DecodeResourceImage(data, image))
        return false;
    if (width)
        *width = image.width;
    if (height)
        *height = image.height;
    if (dpi)
        *dpi = data.dpi;
    return true;
}

HICON LoadResourceIcon(HINSTANCE module, unsigned id, int width, int height)
{
    ResourceImageData data;
    RasterImage image;
    if (width < 0 || height < 0 || !FindImage(module, ResourceImageKind::Icon, id, data) ||
        !DecodeResourceImage(data, image))
        return nullptr;
    image = Scaled(image, width ? width : image.width, height ? height : image.height);
    // Colour: transparent pixels black, as the icon's XOR image; mask: white
    // where transparent.
    RasterImage mask = image;
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
    {
        bool transparent = image.has_alpha && (image.pixels[i] >> 24) < 0x80;
        mask.pixels[i] = transparent ? 0xFFFFFF : 0x000000;
        image.pixels[i] = transparent ? 0 : (image.pixels[i] & 0xFFFFFF);
    }
    image.has_alpha = mask.has_alpha = false;
    HBITMAP colour = CreateBitmapFromImage(image);
    HBITMAP maskBitmap = CreateBitmapFromImage(mask);
    HICON icon = nullptr;
    if (colour && maskBitmap)
    {
        ICONINFO info{TRUE, 0, 0, maskBitmap, colour};
        icon = CreateIconIndirect(&info);
    }
    if (colour)
        DeleteObject(colour);
    if (maskBitmap)
        DeleteObject(maskBitmap);
    return icon;
}

HBITMAP LoadResourceBitmap(HINSTANCE module, unsigned id)
{
    ResourceImageData data;
    RasterImage image;
    if (!FindImage(module, ResourceImageKind::Bitmap, id, data) || !DecodeResourceImage(data, image))
        return nullptr;
    // Dots per inch to pixels per metre, in 64 bits; a density no screen has
    // is refused rather than wrapped into a wrong one.
    if (data.dpi <= 0 || data.dpi > kResourceImageMaxDpi)
        return nullptr;
    int const ppm = static_cast<int>((static_cast<int64_t>(data.dpi) * 3937 + 50) / 100);
    image.x_pixels_per_metre = ppm;
    image.y_pixels_per_metre = ppm;
    for (uint32_t& p : image.pixels)
        p &= 0xFFFFFF;
    image.has_alpha = false;
    return CreateBitmapFromImage(image);
}
