#pragma once
// The two functions the recogniser module exports, shared by the module and its loader.

#include <cstddef>

#include "host/picture/recogniser.h"
#include "host/picture/recognition_settings.h"

namespace quorvane::picture {

inline constexpr const char* kRecogniserModule = "quorvane-recogniser.so";

using RecogniserVersionFunction = const char* (*)();
// Returns a new recogniser (the caller owns it), or null with the reason in error.
using MakeRecogniserFunction = Recogniser* (*)(const RecognitionSettings* settings,
                                               const char* dataFolder, char* error,
                                               std::size_t errorSize);

}  // namespace quorvane::picture
