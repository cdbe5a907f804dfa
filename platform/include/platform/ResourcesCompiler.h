#pragma once
// The resource compiler: our resource text format and our module file.
//
// This part is plain C++ with no other dependency, so that the build-time
// compiler program (tools/zyvres-compile) and the run-time loader share one
// parser and one reader.
//
// Resource text (UTF-8, one statement a line, "#" starts a comment outside
// quotes; numbers are decimal or 0x hexadecimal, may be negative; texts are
// in double quotes with the escapes \" \\ \n \r \t and \uXXXX; a flag
// expression joins numbers and the usual style names with "|"):
//
//   string <id> "<text>"                      at most 511 characters
//   dialog <id> <x> <y> <cx> <cy>             rectangles in dialog units
//     style <flags>
//     exstyle <flags>
//     caption "<text>"  |  caption @<text id>
//     font "<face>" <points>
//     control <class> <id> "<text>"|@<text id> <flags> <x> <y> <cx> <cy> [exstyle <flags>]
//   end                                       controls are in tab order
//   accelerators <id>
//     key <number or "c"> <command> [<flags: VIRTKEY|SHIFT|CONTROL|ALT|NOINVERT>]
//   end
//   icon <id> "<file>" [dpi <n>]              PNG or BMP, path relative to
//   bitmap <id> "<file>" [dpi <n>]            the resource text's folder
//
// The design density of an image (dpi) is 96 unless given.
//
// Module file (little-endian): "ZYVRES\0\0", version (u16), 0 (u16),
// entry count (u32), then per entry kind (u16), 0 (u16), id (u32), offset
// (u32), size (u32); the payloads follow one after another in entry order,
// ending at the end of the file. Kinds: 1 text (its UTF-8 bytes), 2 dialog,
// 3 accelerators, 4 icon, 5 bitmap. Strings inside payloads are a u32 byte
// count and UTF-8 bytes. Every count, offset and length is checked on
// load; a module with one bad entry is refused whole.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint16_t kResourceModuleVersion = 1;
constexpr std::size_t kResourceTextMaxChars = 511;
// The highest design density of an image; anything above is not a real screen
// and is refused by the compiler and the loader.
constexpr int32_t kResourceImageMaxDpi = 10000;

struct ResourceDialogItemData
{
    std::string className;
    uint32_t id = 0;
    std::string text; // UTF-8; used when textId is 0
    uint32_t textId = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
};

struct ResourceDialogData
{
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    uint32_t captionId = 0;
    std::string fontName;
    int32_t fontPointSize = 0;
    std::vector<ResourceDialogItemData> items;
};

struct ResourceAccelData
{
    uint8_t flags = 0; // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT
    uint16_t key = 0;
    uint16_t command = 0;
};

struct ResourceImageData
{
    int32_t dpi = 96;           // design density
    std::vector<uint8_t> bytes; // the PNG or BMP file
};

struct ResourceModuleData
{
    std::map<uint32_t, std::string> texts; // UTF-8
    std::map<uint32_t, ResourceDialogData> dialogs;
    std::map<uint32_t, std::vector<ResourceAccelData>> accelerators;
    std::map<uint32_t, ResourceImageData> icons;
    std::map<uint32_t, ResourceImageData> bitmaps;
};

// Parses resource text. Image files are read from baseFolder. On failure
// error holds "<sourceName>:<line>: <what>" and the result is false.
bool ParseResourceText(const std::string& text, const std::string& sourceName, const std::string& baseFolder,
                       ResourceModuleData& module, std::string& error);

// The module file's bytes.
std::vector<uint8_t> EncodeResourceModule(const ResourceModuleData& module);

// Reads a module file's bytes; false (with the reason in error) for a wrong
// magic or version, a truncated or overlapping entry, a bad count, a text
// that is not UTF-8 or longer than 511 characters.
bool DecodeResourceModule(const uint8_t* data, std::size_t size, ResourceModuleData& module,
                          std::string& error);

// Reads the resource text at sourcePath and writes the module file to
// outputPath through a temporary file and a rename. With programModulePath
// (the compiled program module), the source is a translation: a text whose
// printf conversions differ from the program module's text of the same id
// is refused, since the program formats it with the arguments of its own text.
bool CompileResourceFile(const std::string& sourcePath, const std::string& outputPath, std::string& error,
                         const std::string& programModulePath = std::string());

// Checks every text of a translation against the program module's text of the
// same id: false (naming the first id) when the printf conversions differ.
bool CheckTranslatedTexts(const ResourceModuleData& translation, const ResourceModuleData& program,
                          std::string& error);

// The number of characters of UTF-8 text; -1 when it is not valid UTF-8.
long Utf8CharacterCount(const std::string& text);
