#pragma once
// Errors raised by the table model. Both are ordinary exceptions a caller can catch; the model
// never relies on undefined behaviour for a bad index or a bad number.
#include <QString>

#include <stdexcept>

// A cell text that is not a number (or a boolean) was read as one.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index into the cells of a row, the rows of a table or the tables of a collection was
// outside the list.
class EListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowListIndexError(int index, int count);
[[noreturn]] void ThrowConvertError(const QString& text, const char* kind);
