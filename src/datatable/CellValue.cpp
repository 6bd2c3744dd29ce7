/*
 * Reads cell texts as 32-bit integers or booleans. TryParseCellInt does the number parsing and
 * TryParseCellBool builds on it. Both give an empty optional instead of failing. ParseCellInt and
 * ParseCellBool wrap the Try forms: they read the empty text as 0 or false and pass any other
 * rejected text to ThrowConvertError.
 */
#include "datatable/CellValue.h"

#include "datatable/DataTableErrors.h"

#include <QString>

#include <cstdint>

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<int> TryParseCellInt(QStringView text)
{
    // Only spaces and tabs are trimmed, so "  " trims to nothing and is rejected.
    qsizetype i = 0, n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    while (n > i && IsBlank(text[n - 1]))
        --n;
    if (i == n) return std::nullopt;

    bool negative = false;
    // At most one sign is taken. A blank after it, as in "- 5", then fails as a non-digit.
    if (text[i] == u'+' || text[i] == u'-') {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == n) return std::nullopt;

    // Hexadecimal texts may spell the full 32-bit pattern ($FFFFFFFF is -1), as colours do.
    const std::int64_t limit = base == 16 ? 0xFFFFFFFFll : (negative ? 2147483648ll : 2147483647ll);
    std::int64_t v = 0;
    for (; i < n; ++i) {
        const int d = base == 16
                          ? HexDigit(text[i])
                          : (text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - u'0' : -1);
        if (d < 0) return std::nullopt;
        v = v * base + d;
        // The limit is checked after every digit, so v never grows far past 32 bits.
        if (v > limit) return std::nullopt;
    }
    if (base == 16) {
        const auto bits = std::uint32_t(v);
        // A hexadecimal value is read as a bit pattern and the sign negates it in two's
        // complement. "-$1" gives 0u - 1 = 0xFFFFFFFF, which is -1, and "$FFFFFFFF" is also -1.
        return int(std::int32_t(negative ? 0u - bits : bits));
    }
    // The decimal limit lets "-2147483648" through, since v = 2147483648 negated still fits an
    // int.
    return int(negative ? -v : v);
}

std::optional<bool> TryParseCellBool(QStringView text)
{
    if (const auto v = TryParseCellInt(text)) return *v != 0;
    // Whitespace is trimmed only for the words: numbers have already been tried through the
    // integer rules.
    const QStringView t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0) return false;
    return std::nullopt;
}

int ParseCellInt(QStringView text)
{
    // Only the truly empty text reads as 0. Blank-only text reaches the Try form and is rejected.
    if (text.isEmpty()) return 0;
    if (const auto v = TryParseCellInt(text)) return *v;
    ThrowConvertError(text.toString(), "integer value");
}

bool ParseCellBool(QStringView text)
{
    if (text.isEmpty()) return false;
    if (const auto v = TryParseCellBool(text)) return *v;
    ThrowConvertError(text.toString(), "boolean value");
}
