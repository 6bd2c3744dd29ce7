#pragma once
// Applies one 256-entry byte table to the red, green and blue bytes of a run of pixels; alpha
// stays. Where the processor has byte permutes over 64-byte registers, sixteen pixels go
// through the table at once; the result is the same either way.
#include "kit/Color32.h"

#include <array>
#include <cstddef>
#include <cstdint>

void ApplyChannelTable(TColor32* pixels, std::size_t count,
                       const std::array<std::uint8_t, 256>& table);
