/*
 * Makes Qt's own texts appear in Chinese when Chinese is the interface language. Two translators
 * are involved: Qt's installed qtbase translation, and a small one that supplies file-kind names
 * that translation lacks. Each call first removes and deletes whatever the previous call
 * installed.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

// Texts of Qt's that its Chinese translation leaves out: the file dialog's type column.
class TMissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    // Nothing is ever loaded into this translator, so it answers false here itself, since its
    // texts come from translate alone.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override
    {
        static const QHash<QString, QString> fileKinds = {
            {QStringLiteral("Folder"), QStringLiteral("文件夹")},
            {QStringLiteral("Drive"), QStringLiteral("驱动器")},
            {QStringLiteral("File"), QStringLiteral("文件")},
            {QStringLiteral("%1 File"), QStringLiteral("%1 文件")},
            {QStringLiteral("Alias"), QStringLiteral("别名")},
            {QStringLiteral("Shortcut"), QStringLiteral("快捷方式")},
        };
        // Only the file icon provider's strings are supplied; an empty answer lets Qt keep the
        // English text.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return QString();
        return fileKinds.value(QString::fromUtf8(sourceText));
    }
};

} // namespace

bool InstallQtTranslations(int langIndex)
{
    // Owned by the application, so they live as long as the texts they translate.
    static QPointer<QTranslator> installed;
    static QPointer<QTranslator> missing;
    // QPointer turns null if the application has already deleted a translator, so only live ones
    // are removed.
    for (QPointer<QTranslator>* translator : {&installed, &missing})
        if (*translator) {
            QCoreApplication::removeTranslator(*translator);
            delete *translator;
        }
    // Any index other than 0 leaves Qt untranslated, which is why switching to English only needs
    // the removal above.
    if (langIndex != 0) return true;
    // Translators are searched newest first, so installing this before qtbase lets qtbase answer
    // first and this one fill only its gaps.
    missing = new TMissingQtTexts(QCoreApplication::instance());
    QCoreApplication::installTranslator(missing);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The file-kind translator stays installed even when qtbase is not found.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}
