#include "app/startup.h"
#include "journal/record_verify.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstring>

int main(int argc, char** argv)
{
    // "--verify FILE.record.json [--lists FOLDER]" checks a draw record
    // without opening any window.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verify") == 0) {
            QCoreApplication app(argc, argv);
            return xl::RunVerifyCommand(QCoreApplication::arguments());
        }
    }
    QApplication app(argc, argv);
    return xl::RunProgram(app);
}
