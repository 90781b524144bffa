#include "app/startup.h"
#include "data/version.h"
#include "records/record_verify.h"
#include "runtime/platform_system.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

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

// What the command line asks for.
enum class Command { Window, Help, Version, Verify };

Command ReadCommand(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    // Qt's own options ("-platform offscreen", "-style fusion") are one word
    // after one dash; they and any other option are left to Qt.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version(QStringLiteral("version"), {});
    // The check reads its file and folder from the arguments itself
    // (RunVerifyCommand); a --verify without a file is told there.
    const QCommandLineOption verify(QStringLiteral("verify"), {});
    const QCommandLineOption lists(QStringLiteral("lists"), {});
    parser.addOptions({help, version, verify, lists});
    parser.parse(arguments);
    if (parser.isSet(help))
        return Command::Help;
    if (parser.isSet(version))
        return Command::Version;
    return parser.isSet(verify) ? Command::Verify : Command::Window;
}

} // namespace

int main(int argc, char** argv)
{
    // --help and --version answer on the command line, with no window and
    // no display needed. "--verify FILE.record.json [--lists FOLDER]"
    // checks a draw record without opening any window.
    switch (ReadCommand(argc, argv)) {
    case Command::Help:
        xl::UseParentConsole();
        std::fputs(kUsage, stdout);
        return 0;
    case Command::Version:
        xl::UseParentConsole();
        std::printf("xinglan-draw %s\n", xl::kProgramVersion);
        return 0;
    case Command::Verify: {
        xl::UseParentConsole();
        QCoreApplication app(argc, argv);
        return xl::RunVerifyCommand(QCoreApplication::arguments());
    }
    case Command::Window: break;
    }
    QApplication app(argc, argv);
    return xl::RunProgram(app);
}
