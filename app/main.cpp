/*
 * Picks one of three ways to run: print a text, check a saved record, or open the windowed
 * program. The arguments are scanned twice before any Qt application object exists, and each
 * branch creates just the kind it needs. The value returned by the chosen branch becomes the exit
 * status.
 */
#include "app/startup.h"
#include "data/version.h"
#include "records/record_verify.h"
#include "runtime/platform_system.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

// The usage text of --help, in the words of the manual page.
constexpr const char* kUsage = "Usage: xinglan-draw\n"
                               "       xinglan-draw --verify FILE.record.json [--lists FOLDER]\n"
                               "       xinglan-draw --help | --version\n"
                               "\n"
                               "Without options, opens the main window of Xinglan Draw.\n"
                               "\n"
                               "  --verify FILE.record.json  check a draw record saved beside a winners list and\n"
                               "                             print one line per draw; opens no window\n"
                               "  --lists FOLDER             with --verify: the folder of the list files the draw\n"
                               "                             used, so that the winners are checked by name\n"
                               "  --help                     print this text and exit\n"
                               "  --version                  print the version and exit\n"
                               "\n"
                               "Exit status of --verify: 0 when everything agrees, 1 when something does not\n"
                               "agree or could not be checked, 2 when the record cannot be read.\n";

} // namespace

int main(int argc, char** argv)
{
    // --help and --version answer on the command line, with no window and
    // no display needed. "--verify FILE.record.json [--lists FOLDER]"
    // checks a draw record without opening any window.
    for (int i = 1; i < argc; ++i) {
        // This pass covers all arguments before --verify is looked for, so "--verify x --help"
        // prints the usage and checks nothing.
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            xl::UseParentConsole();
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            xl::UseParentConsole();
            std::printf("xinglan-draw %s\n", xl::kProgramVersion);
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verify") == 0) {
            xl::UseParentConsole();
            // The core application needs no display, and it must exist before arguments() is
            // called, which reads the list from it.
            QCoreApplication app(argc, argv);
            // The whole list is passed on, program name included, without the position at which
            // --verify was found.
            return xl::RunVerifyCommand(QCoreApplication::arguments());
        }
    }
    QApplication app(argc, argv);
    // The result is 2 if the built-in region codes cannot be loaded, otherwise the exit code of
    // the event loop.
    return xl::RunProgram(app);
}
