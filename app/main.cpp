#include "app/startup.h"
#include "journal/record_verify.h"
#include "runtime/platform_system.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

int main(int argc, char** argv)
{
    // "--verify FILE.record.json [--lists FOLDER]" checks a draw record
    // without opening any window.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verify") == 0) {
            xl::UseParentConsole();
            QCoreApplication app(argc, argv);
            return xl::RunVerifyCommand(QCoreApplication::arguments());
        }
    }
    QApplication app(argc, argv);
    // Qt's own dialogs and buttons speak Chinese, as the program does.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    return xl::RunProgram(app);
}
