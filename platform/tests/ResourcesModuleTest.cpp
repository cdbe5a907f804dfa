// The resource compiler's text format, the module file and its loader, and
// the look-ups with their fallback from a language module to the program
// module.
#include "GdiTestSupport.h"

#include <filesystem>
#include <fstream>
#include <platform/DynamicLoader.h>
#include <platform/ResourcesCompiler.h>
#include <platform/ResourcesModule.h>
#include <platform/controls/Button.h>
#include <platform/controls/ComboBox.h>
#include <platform/controls/Edit.h>
#include <platform/framework/DialogManager.h>
#include <platform/framework/WinApp.h>
#include <unistd.h>

namespace
{
const std::string kData = std::string(ZYVANT_TEST_DATA) + "/ui/";

class ResourcesModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() / ("zyvres-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        for (HINSTANCE m : loaded_)
            UnregisterResourceModule(m);
        std::filesystem::remove_all(folder_);
    }
    // Compiles a fixture with the compiler's own entry point and loads it.
    HINSTANCE Load(const std::string& fixture)
    {
        std::string out = (folder_ / (fixture + ".zrm")).string();
        std::string error;
        EXPECT_TRUE(CompileResourceFile(kData + fixture, out, error)) << error;
        HINSTANCE m = LoadResourceModule(out, &error);
        EXPECT_NE(m, nullptr) << error;
        if (m)
            loaded_.push_back(m);
        return m;
    }
    static std::wstring Text(HINSTANCE m, unsigned id)
    {
        wchar_t buffer[600];
        LoadStringW(m, id, buffer, 600);
        return buffer;
    }
    std::filesystem::path folder_;
    std::vector<HINSTANCE> loaded_;
};

TEST_F(ResourcesModuleTest, SampleCompilesAndLoadsWithTextsDialogAndAccelerators)
{
    HINSTANCE m = Load("sample.zres");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Text(m, 101), L"Name");
    EXPECT_EQ(Text(m, 105), L"Unicode \u00b0 and \"quotes\"");

    const DialogTemplate* d = FindResourceDialog(m, 200);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->style, DWORD(WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT | DS_CENTER));
    EXPECT_EQ(d->captionId, 100u);
    EXPECT_EQ(d->fontName, L"Tahoma");
    EXPECT_EQ(d->fontPointSize, 8);
    EXPECT_EQ(d->cx, 132);
    ASSERT_EQ(d->items.size(), 8u);
    // Controls keep their order, and the style names give the controls'
    // own numbers.
    EXPECT_EQ(d->items[0].textId, 101u);
    EXPECT_EQ(d->items[1].className, L"Edit");
    EXPECT_EQ(d->items[1].style,
              DWORD(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_UPPERCASE));
    EXPECT_EQ(d->items[2].style, DWORD(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX));
    EXPECT_EQ(d->items[3].style & 0xFFFF, DWORD(CBS_DROPDOWNLIST));
    EXPECT_EQ(d->items[6].id, 1u);
    EXPECT_EQ(d->items[6].text, L"OK");
    EXPECT_EQ(d->items[7].x, 78);
    EXPECT_EQ(d->items[7].cy, 14);
    EXPECT_EQ(FindResourceDialog(m, 201), nullptr);

    HACCEL accel = LoadResourceAccelerators(m, 300);
    ASSERT_NE(accel, nullptr);
    ACCEL entries[4];
    ASSERT_EQ(CopyAcceleratorTableW(accel, entries, 4), 3);
    EXPECT_EQ(entries[0].fVirt, FVIRTKEY);
    EXPECT_EQ(entries[0].key, 0x70);
    EXPECT_EQ(entries[0].cmd, 1100);
    EXPECT_EQ(entries[1].fVirt, 0);
    EXPECT_EQ(entries[1].key, 's');
    EXPECT_EQ(entries[2].fVirt, FVIRTKEY | FCONTROL);
    DestroyAcceleratorTable(accel);
    EXPECT_EQ(LoadResourceAccelerators(m, 301), nullptr);
}

TEST_F(ResourcesModuleTest, ParseErrorsNameTheLineAndTheFault)
{
    std::string longText(512, 'x');
    struct Case
    {
        std::string source;
        std::string expected; // empty: accepted
    } cases[] = {
        {"# only a comment\n\nstring 1 \"a\" # trailing comment\n", ""},
        {"string 1 \"" + std::string(511, 'x') + "\"", ""},
        {"string 1 \"" + std::string(511, 'x') + "\u00e9\"", "t.zres:1: text longer than 511 characters"},
        {"string 1 \"" + longText + "\"", "t.zres:1: text longer than 511"},
        {"string 0 \"a\"", "t.zres:1: a resource needs an id above 0"},
        {"string 5 \"open", "t.zres:1: unclosed quote"},
        {"string 5 \"\\q\"", "t.zres:1: unknown escape"},
        {"string 5 \"\\u0000\"", "t.zres:1: \\u escape is not a character"},
        {"string 7 \"a\"\nstring 7 \"b\"", "t.zres:2: text 7 given twice"},
        {"dialog 1 0 0 10 10\n  control Button 1 \"x\" WS_BOGUS 0 0 1 1\nend", "t.zres:2: bad control style"},
        {"dialog 1 0 0 10 10\n  control Button 70000 \"x\" 0 0 0 1 1\nend", "t.zres:2: bad control id"},
        {"dialog 1 0 0 10 10\n  caption x\nend", "t.zres:2: caption needs a text or @id"},
        {"\n\ndialog 1 0 0 10 10\n  style WS_CHILD\n", "t.zres:3: block without 'end'"},
        {"end", "t.zres:1: 'end' without a block"},
        {"accelerators 3\n  key \"ab\" 5\nend", "t.zres:2: an accelerator character is one ASCII character"},
        {"accelerators 3\n  key VK_F1 5 VIRTKEY|WS_CHILD\nend", "t.zres:2: bad accelerator flags"},
        {"icon 3 \"no-such.png\"", "t.zres:1: cannot read"},
        {"bitmap 3 \"point16.png\" dpi 0", "t.zres:1: bad design density"},
        {"frobnicate 1", "t.zres:1: unknown statement 'frobnicate'"},
        {"string 1 \"\xff\"", "t.zres: not UTF-8 text"},
    };
    for (const Case& c : cases)
    {
        ResourceModuleData module;
        std::string error;
        bool ok = ParseResourceText(c.source, "t.zres", kData, module, error);
        if (c.expected.empty())
            EXPECT_TRUE(ok) << c.source << ": " << error;
        else
        {
            EXPECT_FALSE(ok) << c.source;
            EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.source << " gave " << error;
        }
    }
}

TEST_F(ResourcesModuleTest, DamagedModuleFilesAreRefusedWhole)
{
    ResourceModuleData module;
    std::string error;
    std::ifstream in(kData + "sample.zres");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(ParseResourceText(text, "sample.zres", kData, module, error)) << error;
    const std::vector<uint8_t> good = EncodeResourceModule(module);
    ResourceModuleData back;
    ASSERT_TRUE(DecodeResourceModule(good.data(), good.size(), back, error)) << error;
    EXPECT_EQ(back.texts, module.texts);
    EXPECT_EQ(back.icons.at(400).bytes, module.icons.at(400).bytes);
    EXPECT_EQ(back.bitmaps.at(401).dpi, 192);

    // Every cut-short file fails, and leaves nothing half read.
    for (std::size_t n = 0; n < good.size(); ++n)
    {
        ASSERT_FALSE(DecodeResourceModule(good.data(), n, back, error)) << "length " << n;
        ASSERT_TRUE(back.texts.empty() && back.dialogs.empty());
    }
    auto damaged = [&](std::size_t at, uint32_t value)
    {
        std::vector<uint8_t> bytes = good;
        for (int k = 0; k < 4; ++k)
            bytes[at + k] = static_cast<uint8_t>(value >> (8 * k));
        return bytes;
    };
    const uint32_t firstOffset = good[24] | good[25] << 8 | good[26] << 16 | uint32_t(good[27]) << 24;
    std::vector<uint8_t> badUtf8 = good;
    badUtf8[firstOffset] = 0xFF; // the first entry is text 100
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expected;
    } cases[] = {
        {"magic", damaged(0, 0x52565946), "not a resource module"},
        {"version", damaged(8, 2), "resource module version 2 is not 1"},
        {"count", damaged(12, 0xFFFFFFF0), "bad entry count"},
        {"offset", damaged(24, 0x7FFFFFFF), "entry 0 (id 100) lies outside the file"},
        {"size", damaged(28, 0xFFFFFFFF), "entry 0 (id 100) lies outside the file"},
        {"kind", damaged(16, 99), "entry 0 (id 100): unknown kind 99"},
        {"text", badUtf8, "entry 0 (id 100): text is not UTF-8"},
        {"trailing", trailing, "trailing bytes after the last entry"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(DecodeResourceModule(c.bytes.data(), c.bytes.size(), back, error)) << c.what;
        EXPECT_EQ(error, c.expected) << c.what;
    }
    // A bitmap density whose conversion to pixels per metre would overflow.
    for (int32_t dpi : {kResourceImageMaxDpi + 1, 600000, INT32_MAX, -96})
    {
        ResourceModuleData absurd = module;
        absurd.bitmaps.at(401).dpi = dpi;
        const std::vector<uint8_t> bytes = EncodeResourceModule(absurd);
        EXPECT_FALSE(DecodeResourceModule(bytes.data(), bytes.size(), back, error)) << dpi;
    }

    // The loader refuses such a file, and says why.
    std::string path = (folder_ / "bad.zrm").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), 40);
    EXPECT_EQ(LoadResourceModule(path, &error), nullptr);
    EXPECT_NE(error.find("bad.zrm"), std::string::npos) << error;
}

TEST_F(ResourcesModuleTest, ModulesAreFoundByNameThenInTheProgramFolder)
{
    struct
    {
        const char* name;
        const char* file;
    } names[] = {
        {"zyvres.dll", "zyvres.zrm"},
        {"Lang\\zyvres_KOR.DLL", "Lang/zyvres_KOR.zrm"},
        {"/opt/x/zyvres.Dll", "/opt/x/zyvres.zrm"},
        {"plain.zrm", "plain.zrm"},
        {"dll", "dll"},
    };
    for (const auto& n : names)
        EXPECT_EQ(ResourceModuleFileName(n.name), n.file) << n.name;

    std::string error;
    EXPECT_EQ(LoadResourceModule("no-such-module.dll", &error), nullptr);
    EXPECT_NE(error.find("no-such-module.zrm"), std::string::npos) << error;

    // A module beside the running program is found under its hand-held name
    // whatever the working folder.
    std::string programFolder = LoaderProgramFolder();
    ASSERT_FALSE(programFolder.empty());
    std::string base = "zyvres-test-" + std::to_string(getpid());
    std::string beside = programFolder + "/" + base + ".zrm";
    ASSERT_TRUE(CompileResourceFile(kData + "sample_lang.zres", beside, error)) << error;
    HINSTANCE m = LoadResourceModule(base + ".dll", &error);
    std::filesystem::remove(beside);
    ASSERT_NE(m, nullptr) << error;
    loaded_.push_back(m);
    EXPECT_EQ(Text(m, 101), L"Nom");
}

TEST_F(ResourcesModuleTest, LanguageModuleFallsBackOnTheProgramModule)
{
    HINSTANCE program = Load("sample.zres");
    HINSTANCE language = Load("sample_lang.zres");
    ASSERT_TRUE(program && language);
    EXPECT_EQ(Text(language, 100), L"");
    ASSERT_TRUE(SetResourceModuleFallback(language, program));
    EXPECT_EQ(Text(language, 101), L"Nom");    // translated
    EXPECT_EQ(Text(language, 100), L"Sample"); // from the program module
    EXPECT_EQ(Text(program, 101), L"Name");    // the program module alone
    EXPECT_NE(FindResourceDialog(language, 200), nullptr);
    HACCEL accel = LoadResourceAccelerators(language, 300);
    ACCEL entry{};
    ASSERT_EQ(CopyAcceleratorTableW(accel, &entry, 1), 1);
    EXPECT_EQ(entry.key, 0x71); // the language's own table wins whole
    DestroyAcceleratorTable(accel);
    int width = 0, height = 0, dpi = 0;
    EXPECT_TRUE(GetResourceImageInfo(language, ResourceImageKind::Icon, 400, &width, &height, &dpi));

    // Chains never loop; unknown handles are refused.
    EXPECT_FALSE(SetResourceModuleFallback(program, language));
    EXPECT_FALSE(SetResourceModuleFallback(language, language));
    int unrelated = 0;
    EXPECT_FALSE(SetResourceModuleFallback(language, &unrelated));

    // Dialogs made by id come from the framework's resource module.
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(language);
    InstallResourceDialogFinder();
    EXPECT_EQ(FindDialogTemplate(200), FindResourceDialog(program, 200));
    EXPECT_EQ(FindDialogTemplate(999), nullptr);
    AfxSetResourceHandle(previous);

    // Freeing the program module ends the language module's chain there.
    ASSERT_TRUE(UnregisterResourceModule(program));
    loaded_.erase(loaded_.begin());
    EXPECT_EQ(Text(language, 100), L"");
    EXPECT_EQ(Text(language, 101), L"Nom");
}

TEST_F(ResourcesModuleTest, IconsAndBitmapsKeepTheirDesignDensity)
{
    HINSTANCE m = Load("sample.zres");
    int width = 0, height = 0, dpi = 0;
    ASSERT_TRUE(GetResourceImageInfo(m, ResourceImageKind::Icon, 400, &width, &height, &dpi));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    EXPECT_EQ(dpi, 96);
    ASSERT_TRUE(GetResourceImageInfo(m, ResourceImageKind::Bitmap, 401, &width, &height, &dpi));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(dpi, 192);
    EXPECT_FALSE(GetResourceImageInfo(m, ResourceImageKind::Bitmap, 400, &width, &height, &dpi));

    // The bitmap's header gives back its density the way a bitmap file does.
    HBITMAP bitmap = LoadResourceBitmap(m, 401);
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION section{};
    ASSERT_NE(GetObjectW(bitmap, sizeof(section), &section), 0);
    EXPECT_EQ((section.dsBmih.biXPelsPerMeter * 100 + 1968) / 3937, 192);
    EXPECT_EQ((section.dsBmih.biYPelsPerMeter * 100 + 1968) / 3937, 192);
    RasterImage pixels;
    ASSERT_TRUE(GetBitmapImage(bitmap, pixels));
    EXPECT_EQ(pixels.pixels[0] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(pixels.pixels[15] & 0xFFFFFF, 0x00A000u);
    DeleteObject(bitmap);

    // The icon's transparent pixels stay transparent, at its own size and
    // stretched.
    for (int size : {16, 32})
    {
        HICON icon = LoadResourceIcon(m, 400, size == 16 ? 0 : size, size == 16 ? 0 : size);
        ASSERT_NE(icon, nullptr);
        Canvas canvas(size, size);
        ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
        int s = size / 16;
        EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), RGB(255, 255, 255)) << size;
        EXPECT_EQ(GetPixel(canvas.dc(), 7 * s, 7 * s), RGB(255, 255, 255)) << size;
        EXPECT_EQ(GetPixel(canvas.dc(), 1 * s, 7 * s), RGB(200, 0, 0)) << size;
        DestroyIcon(icon);
    }
    EXPECT_EQ(LoadResourceIcon(m, 401), nullptr);
    EXPECT_EQ(LoadResourceBitmap(m, 400), nullptr);
}
} // namespace
