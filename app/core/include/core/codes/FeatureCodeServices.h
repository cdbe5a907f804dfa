#pragma once

// Services of the feature-code subsystem that the code list import calls. That subsystem is not
// part of this build yet: the check answers that it cannot judge a code, so nothing unchecked is
// ever imported as if it had passed.

#include <cstdint>
#include <string>

// The reason CheckFeatureCode gives while the feature-code subsystem is missing.
constexpr int32_t kFeatureCodeCheckUnavailable = -1;

// 0 when the code is valid for the code mode, else a non-zero reason (empty, too long or bad
// characters, special code); kFeatureCodeCheckUnavailable, with "not in this build" on the error
// stack, while the check itself is missing.
int32_t CheckFeatureCode(const std::string& code, int32_t codeMode);

// Replaces each blank of the code by "_".
void RepairFeatureCode(std::string& code);
