#pragma once
// The one error the picture loaders raise: a file that cannot be read as a picture, with
// the reason the window tells the user.
#include <stdexcept>
#include <string>

enum class TLoadFailure {
    Unreadable,  // the file cannot be opened or read
    NotAPicture, // no kind of picture this program reads
    Damaged,     // a picture file, but broken before any pixel could be placed
    TooLarge,    // declares a size beyond the picture limits (Width x Height)
    OutOfMemory, // within the limits, but memory ran out
};

class EImageLoadError : public std::runtime_error {
public:
    EImageLoadError(TLoadFailure reason, const std::string& what, long long width = 0,
                    long long height = 0)
        : std::runtime_error(what), FReason(reason), FWidth(width), FHeight(height)
    {
    }
    TLoadFailure Reason() const { return FReason; }
    // The declared size of a picture refused as too large; 0 otherwise.
    long long Width() const { return FWidth; }
    long long Height() const { return FHeight; }

private:
    TLoadFailure FReason;
    long long FWidth, FHeight;
};
