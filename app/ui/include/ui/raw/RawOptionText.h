#pragma once

// The text the raw data editor remembers from one use to the next, kept in the per-screen saved-values
// files.

#include <string>

// Saves the text (at most 1023 characters are kept); false when the file could not be written.
bool SaveOptionText(const std::string& text);

// The saved text into text when one was saved and it is not empty; true then.
bool LoadOptionText(std::string& text);
