#pragma once
// The one error the picture loaders raise: a file that cannot be read as a picture
// (unknown kind, damaged, truncated, or declaring a size beyond the picture limits).
#include <stdexcept>
#include <string>

class EImageLoadError : public std::runtime_error {
public:
    explicit EImageLoadError(const std::string& what) : std::runtime_error(what) {}
};
