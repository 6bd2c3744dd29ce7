/*
 * Builds the messages for the two model exceptions and throws them.
 */
#include "datatable/DataTableErrors.h"

void ThrowListIndexError(int index, int count)
{
    throw EListError("List index out of bounds (" + std::to_string(index) + "), count " +
                     std::to_string(count));
}

void ThrowConvertError(const QString& text, const char* kind)
{
    // Only the first 64 characters of the offending text go into the message.
    throw EConvertError("'" + text.left(64).toStdString() + "' is not a valid " + kind);
}
