#pragma once

// Special codes of block definition files. In the newer block file form a line that carries one of
// the line-work special codes (offsets, walls, drains...) gets the code's number as its first
// field, so that the block reader sees it; each special code is converted once per file.

#include <cstdint>
#include <string>

// One done flag per special code of the table; rows "+OH(1)" and "-OL(1)" share one.
struct BlockSpecialCodeFlags
{
    int32_t done[25] = {};
    void Clear() { *this = BlockSpecialCodeFlags(); }
};

// Puts number and a comma in front of text, keeping the whole text when pattern and replacement
// are the same, else the part before the pattern followed by the replacement (mode 1: with a
// comma between them; mode 2: "0,0," in place of that part). 0 when the pattern is absent.
int32_t RewriteCodeText(long number, std::string& text, const char* pattern, const char* replacement,
                        int32_t mode);

// Rewrites a block file line that holds a special code not yet converted in this file; 1 when the
// line was rewritten. Lines are cut to 1023 characters, the reader's line size.
int32_t ConvertBlockSpecialCode(BlockSpecialCodeFlags& flags, std::string& line);
