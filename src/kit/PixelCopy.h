#pragma once
// Copying whole pictures' pixels.
#include "kit/Color32.h"

#include <cstddef>

// Copies count pixels and reports whether every one of them is opaque, in one pass. Large
// copies write around the cache, as memcpy does: the target is far larger than the cache and
// is read again only piece by piece.
bool CopyPixelsCheckingOpaque(const TColor32* src, TColor32* dst, std::size_t count);
