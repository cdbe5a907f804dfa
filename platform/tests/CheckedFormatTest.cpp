// The checked formatter for texts from outside the code, and the resource
// compiler's refusal of translations whose conversions differ.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <platform/CheckedFormat.h>
#include <platform/Resources.h>
#include <platform/ResourcesCompiler.h>
#include <platform/ResourcesModule.h>
#include <unistd.h>

TEST(CheckedFormat, FormatsMatchingConversionsAndCopiesTheRestLiterally)
{
    struct Case
    {
        const wchar_t* format;
        std::vector<FormatArgument> args;
        const wchar_t* expected;
    };
    std::string narrow = "Ba\xC3\xBF";
    const Case cases[] = {
        {L"plain", {}, L"plain"},
        {L"%d%% of %s", {42, L"line"}, L"42% of line"},
        {L"%5.2f|%-4d|%04X|%u", {3.14159, 7, 255u, -1}, L" 3.14|7   |00FF|18446744073709551615"},
        {L"%ld %lld %I64d %hs %ls", {1L, 2LL, 3, "n", L"w"}, L"1 2 3 n w"},
        {L"%s", {narrow.c_str()}, L"Ba\u00FF"},
        {L"[%6.2s][%-3s]", {L"abcdef", L"x"}, L"[    ab][x  ]"},
        {L"%c%c", {L'A', 0x263A}, L"A\u263A"},
        // One conversion more than the call passes: the last is kept as text.
        {L"%s and %s", {L"one"}, L"one and %s"},
        // Kinds that do not fit: nothing is read through the wrong type.
        {L"%s %d %f", {5, L"t", 2}, L"%s %d %f"},
        // Conversions that are never formatted.
        {L"%n %*d %.*s %99999d %k", {1, 2, 3, 4, 5}, L"%n %*d %.*s %99999d %k"},
        {L"%s", {static_cast<const wchar_t*>(nullptr)}, L"(null)"},
        {L"end %", {1}, L"end %"},
        {L"%l", {1}, L"%l"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatArguments(c.format, c.args.data(), c.args.size()), c.expected) << c.format;
}

TEST(CheckedFormat, ComparesConversionsAndRefusesAMismatch)
{
    EXPECT_EQ(FormatSignature(L"%d%% %s %5.1f %c %p %n"), "isfip?");
    EXPECT_EQ(FormatSignature(std::string_view("%ls %08lX")), "si");
    EXPECT_TRUE(SameConversions(L"Point %s not found (%d)", L"Punkt %s nicht gefunden (%i)"));
    EXPECT_FALSE(SameConversions(L"Point %s", L"Punkt %s %s"));
    EXPECT_FALSE(SameConversions(L"%s %d", L"%d %s"));

    const FormatArgument args[] = {L"P1"};
    std::wstring out = L"unchanged";
    EXPECT_FALSE(FormatChecked(L"Point %s", L"Punkt %s von %s", args, 1, out));
    EXPECT_EQ(out, L"unchanged");
    ASSERT_TRUE(FormatChecked(L"Point %s", L"Punkt %s", args, 1, out));
    EXPECT_EQ(out, L"Punkt P1");
}

TEST(CheckedFormat, CompilerRefusesATranslationWhoseConversionsDiffer)
{
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("zyvres-format-" + std::to_string(getpid()));
    fs::create_directories(folder);
    auto write = [&](const char* name, const char* text)
    {
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    };
    std::string program = write("program.zres", "string 10 \"Point %s not found\"\nstring 11 \"Done\"\n");
    std::string good = write("good.zres", "string 10 \"Punkt %s fehlt\"\nstring 11 \"Fertig\"\n");
    std::string bad = write("bad.zres", "string 10 \"Punkt %s fehlt in %s\"\n");
    std::string module = (folder / "program.zrm").string();
    std::string out = (folder / "lang.zrm").string();
    std::string error;
    ASSERT_TRUE(CompileResourceFile(program, module, error)) << error;
    EXPECT_TRUE(CompileResourceFile(good, out, error, module)) << error;
    EXPECT_FALSE(CompileResourceFile(bad, out, error, module));
    EXPECT_NE(error.find("string 10"), std::string::npos) << error;
    // Without the program module the compiler cannot tell; the loader then
    // uses the program's own text in place of the mismatched translation.
    ASSERT_TRUE(CompileResourceFile(bad, out, error)) << error;
    std::string mixed = write("mixed.zres", "string 10 \"Punkt %s fehlt in %s\"\nstring 11 \"Fertig\"\n");
    ASSERT_TRUE(CompileResourceFile(mixed, out, error)) << error;
    HINSTANCE programModule = LoadResourceModule(module, &error);
    HINSTANCE language = LoadResourceModule(out, &error);
    ASSERT_TRUE(programModule && language) << error;
    ASSERT_TRUE(SetResourceModuleFallback(language, programModule));
    wchar_t text[100];
    LoadStringW(language, 10, text, 100);
    EXPECT_STREQ(text, L"Point %s not found");
    LoadStringW(language, 11, text, 100);
    EXPECT_STREQ(text, L"Fertig");
    UnregisterResourceModule(language);
    UnregisterResourceModule(programModule);
    fs::remove_all(folder);
}
