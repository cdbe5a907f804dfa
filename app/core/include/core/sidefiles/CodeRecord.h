#pragma once

// One entry of the job's feature-code list, the record-level routines of the code list and the
// small text files that go with it (default notes, offset stake descriptions).

#include <cstdint>
#include <string>
#include <vector>

struct CodeAttributeEntry
{
    std::string name;
    std::string value;
};

class CodeRecord
{
public:
    // A new record with the given values, kind 3 and state word 0; pointer is kept only when the
    // flag word is set.
    static CodeRecord* Create(const double values[4], int32_t flagWord, void* pointer);
    // Copies the texts; an extra text "[nnn]rest" carries a number prefix. On failure the record
    // is freed, record set to null and the result is 0.
    static int32_t Fill(CodeRecord*& record, const char* code, const char* description, const char* extra,
                        const char* text1, const char* text2, int32_t kind);
    static void Free(CodeRecord* record, bool freeSecondList);
    void MarkNumeric();
    size_t Text1Length() const { return text1.size(); }
    size_t Text2Length() const { return text2.size(); }
    bool HasExtraText() const { return !extra.empty(); }
    static bool IsActiveForMode(const CodeRecord* record, int32_t mode);

    std::string code;
    std::string description;
    std::string text1;
    std::string text2;
    int32_t numeric = 0;
    int32_t flagWord = 0;
    void* pointer = nullptr;
    int32_t kind = 3;
    int32_t state = 0;
    int32_t number = 0;
    double values[4] = {};
    std::string extra;
    std::vector<CodeAttributeEntry> attributes;
    std::vector<std::string> firstList;
    std::vector<std::string> secondList;
    CodeRecord* next = nullptr;
};

// The fields of a tab-separated code list line: [0] description (the code when empty), [1] code
// (upper case, blanks as "_"), [2] and [3] further texts, [4] upper-cased; layer gets a copy of the
// code with every character but letters, digits, "$", "_" and "-" replaced by "_". The number of
// fields, 0 when the code is empty.
int32_t ParseCodeListLine(const std::string& line, std::string fields[5], std::string* layer);

// Kinds of characters for ReplaceCharacters.
enum ReplaceCharacterKinds : uint32_t
{
    ReplaceMinus = 1,
    ReplaceComma = 2,
    ReplaceBlank = 4,
    ReplaceAt = 8,
    ReplaceDollar = 16,
    ReplaceBar = 32,
    ReplaceBackslash = 64,
};
void ReplaceCharacters(uint32_t kinds, std::string& text, size_t count, char replacement);
void ReplaceNonNameCharacters(std::string& text, size_t count, char replacement);

// 1 for "+OH(1)", 2 for "+OH(2)", 3 for the wall codes when asked, else 0 (case-blind).
int32_t LineworkSpecialCode(const char* code, bool includeWalls);

// The default notes file "defnotes.dn" in folder: written as given, or read with its non-empty
// lines joined by the four characters "\r\n" (backslash, r, backslash, n), stopping before the
// first line that would not fit size - 1 characters. The write is a whole-file replacement.
bool DefaultNotesFile(const std::string& folder, bool write, std::string& text, size_t size);

// The offset stake descriptions file "offstkdsc.txt" in folder: "first,second" per pair with a
// first text.
bool WriteOffsetStakeDescriptions(const std::string& folder,
                                  const std::vector<std::pair<std::string, std::string>>& descriptions);
