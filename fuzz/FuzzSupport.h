// Support of the fuzz targets: each target defines LLVMFuzzerTestOneInput
// (the libFuzzer entry point); readers that take a path get the input as a
// file of this process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Writes the input to a file of this process, named name in a private
// temporary folder (the same file for every input), and returns its path.
std::string FuzzInputFile(const uint8_t* data, size_t size, const std::string& name);

// The lines of the input (split at LF, a CR before it removed).
std::vector<std::string> FuzzInputLines(const uint8_t* data, size_t size);
