/*
 * Turns the arguments into an early exit status or a go-ahead for the window. Qt's options are
 * registered with the same QCommandLineParser as the program's own, and parse() is used rather
 * than process() because it hands errors back to its caller and needs no application object.
 * Errors are judged first, then stray arguments, then help, then version, and the first match
 * decides the result.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>
#include <string>

#include "constants/app_title.h"

namespace tembrix::app {
namespace {

constexpr char kProgram[] = "tembrix05";

// The options QGuiApplication and QApplication take themselves: accepted
// here so that a session manager's "-session id" or a user's "-style
// fusion" still start the window. Values first, then switches.
constexpr const char* kQtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
    "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet"};
constexpr const char* kQtSwitches[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Registered only so that the parser does not reject them as unknown; their values are not read
// here.
void AddQtOptions(QCommandLineParser& parser) {
    for (const char* name : kQtValueOptions) {
        // The value name makes the option consume the next argument: in "-style fusion", "fusion"
        // becomes the option's value and not a stray positional argument.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtSwitches) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

int Fail(const QString& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram, qPrintable(message),
                 kProgram);
    return 2;
}

// "Tembrix 2005 2.06".
std::string VersionText() { return std::string(constants::kAppTitle) + " " + TEMBRIX_VERSION; }

std::string UsageText() {
    return std::string("Usage: ") + kProgram + " [options]\n" +
           "Starts " + constants::kAppTitle + ", a calculator for musicians and sound engineers: tempo, time\n"
           "and frequency, sound levels and a 28-digit decimal calculator.\n"
           "\n"
           "Options:\n"
           "  -h, --help     Shows this help and ends.\n"
           "  -v, --version  Shows the name and version and ends.\n"
           "\n"
           "Qt's own options (-platform, -style, -session and the like) are passed on to Qt.\n"
           "See tembrix05(1) and the help pages (F1 in the window).\n";
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, const char* const* argv) {
    QCommandLineParser parser;
    // By default a single dash introduces a cluster of one-letter options, so "-style" would be
    // read as -s, -t, -y, -l, -e and refused.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    AddQtOptions(parser);
    QStringList arguments;
    // The parser expects the program name first, so argv[0] is kept.
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments)) return Fail(parser.errorText());
    const QStringList stray = parser.positionalArguments();
    if (!stray.isEmpty()) return Fail(QStringLiteral("unexpected argument '%1'; the program takes no files").arg(stray.first()));
    // Reached only by a command line without errors: "--help --bogus" ends with status 2, and
    // "--help --version" prints just the help.
    if (parser.isSet(help)) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s\n", VersionText().c_str());
        return 0;
    }
    return std::nullopt;
}

}  // namespace tembrix::app
