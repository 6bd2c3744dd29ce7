// Builds the interface-language table from its text source.
// Usage: langtable_builder <source.tsv> <output table>
//
// Source lines: section<TAB>index<TAB>Chinese<TAB>English; "#" starts a comment line; "\n" and
// "\t" inside a text stand for a line break and a tab. Each section is as long as its highest
// index + 1; indexes without a line are empty texts.
#include "appcore/LangTableFormat.h"
#include "datatable/DataTable.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <map>
#include <utility>

namespace {

// Recognises only \n, \t and \\. For example, "a\tb" becomes a, TAB, b. A backslash before any
// other character, or at the end of the text, is kept as it is.
QString Unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'n' || next == u't' || next == u'\\') {
                out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : QChar(u'\\');
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

using TextKey = std::pair<int, int>;
using Texts = std::map<TextKey, std::pair<QString, QString>>;

// Stops at the first bad or repeated line and reports its line number, counted from 1.
bool ReadSource(const QString& path, Texts* texts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "langtable_builder: cannot read %s\n", qPrintable(path));
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        // Accepts files with CRLF line endings.
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // A comment needs the # in the first column. An indented # line is parsed as data and then
        // fails the field check.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // Fields are split on real tabs before Unescape runs, so an escaped \t inside a text never
        // splits a field.
        const QStringList parts = line.split(QLatin1Char('\t'));
        bool okSection = false, okIndex = false;
        const int section = parts.value(0).toInt(&okSection);
        const int index = parts.value(1).toInt(&okIndex);
        // Needs exactly four fields. The bounds keep a stray large number from creating a huge
        // table.
        if (parts.size() != 4 || !okSection || !okIndex || section < 0 || index < 0 ||
            section > 1000 || index > 100000) {
            std::fprintf(stderr, "%s:%d: expected section, index, Chinese, English\n",
                         qPrintable(path), n + 1);
            return false;
        }
        // emplace leaves an existing key alone and reports false, which is how a duplicate is
        // found.
        if (!texts
                 ->emplace(TextKey{section, index},
                           std::pair{Unescape(parts[2]), Unescape(parts[3])})
                 .second) {
            std::fprintf(stderr, "%s:%d: (%d, %d) appears twice\n", qPrintable(path), n + 1,
                         section, index);
            return false;
        }
    }
    return true;
}

void FillTable(const Texts& texts, TDataTable& table)
{
    // The map is ordered by (section, index), so the last key holds the highest section.
    const int sections = texts.empty() ? 0 : texts.rbegin()->first.first + 1;
    std::map<int, int> sizes;
    for (const auto& [key, text] : texts)
        sizes[key.first] = std::max(sizes[key.first], key.second + 1);
    // Keeps at least 10 properties even when there are fewer sections.
    table.SetPropCount(std::max(10, sections));
    for (int s = 0; s < sections; ++s) {
        const int size = sizes.count(s) ? sizes[s] : 0;
        // The row count of section s. Rows are added flat, section after section, so these counts
        // are what divide them back up.
        table.Props(s)->SetValue(size);
        for (int i = 0; i < size; ++i) {
            const auto it = texts.find({s, i});
            const QString zh = it == texts.end() ? QString() : it->second.first;
            const QString en = it == texts.end() ? QString() : it->second.second;
            // Three cells per text: Chinese, an empty middle cell, then English.
            table.AddItem(QStringList{zh, QString(), en});
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: langtable_builder <source.tsv> <output table>\n");
        return 2;
    }
    Texts texts;
    if (!ReadSource(QString::fromLocal8Bit(argv[1]), &texts)) return 1;
    // The key, columns, IO mode, verify code and reserved line-feed columns all come from
    // LangTableFormat, so the builder and that format definition agree.
    TDataTable table(LangTableFormat::Key(), LangTableFormat::TextColumns());
    table.SetIOMode(LangTableFormat::IOMode);
    table.SetIsAddVerifyCode(LangTableFormat::VerifyCode);
    table.SetReserveLFSet(LangTableFormat::TextColumns());
    FillTable(texts, table);
    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "langtable_builder: cannot write %s\n", argv[2]);
        return 1;
    }
    table.SaveToStream(table.ToString(true), out);
    // QSaveFile replaces the output only if commit succeeds, so a failed run leaves any earlier
    // table untouched.
    if (!out.commit()) {
        std::fprintf(stderr, "langtable_builder: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
