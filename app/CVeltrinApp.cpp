#include "app/CVeltrinApp.h"

#include "app/CVeltrinDlg.h"
#include "files/FileName.h"
#include "font/FontFile.h"
#include "glyph/BackgroundLoads.h"
#include "glyph/CImage.h"
#include "glyph/MappedAllocations.h"

#include "res/Translations.h"
#include "res/VersionText.h"
#include "res/resource.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// The arguments' bytes decoded so that a file name that is not UTF-8
// keeps its bytes (files/FileName).
QStringList ArgumentsOf(int argc, char** argv)
{
    return FileName::Arguments(argc, argv);
}

void Print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

CVeltrinApp::CVeltrinApp(int& argc, char** argv)
{
    // The pictures named at start are decoded on a thread of their own
    // while the window starts (InitInstance): their buffers from that
    // thread's heap (MappedAllocations.h).
    FixMappedAllocationThreshold();
    // The command line is read before the Qt application exists, which
    // opens the display: --help, --version and every wrong command line
    // are answered in a terminal without one, with Qt's own options set
    // aside as QApplication would take them.
    const QStringList raw = ArgumentsOf(argc, argv);
    m_commandLine = ParseCommandLine(WithoutQtOptions(raw));
    if (m_commandLine.action != CommandLine::Action::Run)
        return;
    // More than two files: with a display the window opens and says which
    // were left out; without one there is only the terminal to tell.
    const QString noDisplay = NoDisplayReason(raw, QProcessEnvironment::systemEnvironment());
    if (!m_commandLine.leftOut.isEmpty() && !noDisplay.isEmpty()) {
        m_commandLine.action = CommandLine::Action::Error;
        m_commandLine.error = QStringLiteral("too many pictures (%1): name at most two, LEFT and RIGHT")
                                  .arg(m_commandLine.pictures.size() + m_commandLine.leftOut.size());
        return;
    }
    // Without a display Qt would end the process with an abort and advice
    // to reinstall; one line says what is missing instead.
    if (!noDisplay.isEmpty()) {
        m_commandLine.action = CommandLine::Action::NoDisplay;
        m_commandLine.error = noDisplay;
        return;
    }
    // Pictures sure to load into the main window (two names, or one file
    // that is a picture, not a data text or a font for the font window)
    // start decoding now, before Qt starts; InitInstance starts any others
    // once it knows which window opens.
    const QStringList& pictures = m_commandLine.pictures;
    if (pictures.size() == 2
        || (pictures.size() == 1 && FileName::IsFile(pictures[0])
            && FontFile::SniffFile(pictures[0]) == FontFile::Kind::Picture))
        m_decoded = std::make_unique<BackgroundLoads>(CommandLinePicturePaths(pictures));
    m_app = std::make_unique<QApplication>(argc, argv);
    // The windows speak the user's language (LANGUAGE, LC_ALL, LC_MESSAGES,
    // LANG, as Qt reads them) where a translation ships; the terminal's
    // messages above stay English.
    InstallTranslations(QLocale::system());
    m_fixedSizes = std::make_unique<FixedSizeWindows>();
}

QStringList CVeltrinApp::WithoutQtOptions(const QStringList& arguments)
{
    // The options QGuiApplication and QApplication take out of argv, with
    // one dash or two; those of the first list take the next argument.
    static const QStringList withValue{QStringLiteral("-platform"),
                                       QStringLiteral("-platformpluginpath"),
                                       QStringLiteral("-platformtheme"),
                                       QStringLiteral("-plugin"),
                                       QStringLiteral("-qwindowgeometry"),
                                       QStringLiteral("-geometry"),
                                       QStringLiteral("-qwindowtitle"),
                                       QStringLiteral("-title"),
                                       QStringLiteral("-qwindowicon"),
                                       QStringLiteral("-icon"),
                                       QStringLiteral("-session"),
                                       QStringLiteral("-display"),
                                       QStringLiteral("-name"),
                                       QStringLiteral("-style"),
                                       QStringLiteral("-stylesheet")};
    static const QStringList alone{QStringLiteral("-reverse"),     QStringLiteral("-testability"),
                                   QStringLiteral("-widgetcount"), QStringLiteral("-nograb"),
                                   QStringLiteral("-dograb"),      QStringLiteral("-sync")};
    static const QStringList joined{QStringLiteral("-style="), QStringLiteral("-stylesheet="),
                                    QStringLiteral("-qmljsdebugger=")};
    QStringList out = arguments.mid(0, 1);  // the program
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) {
            out << arguments.mid(i);  // names only from here on
            break;
        }
        const QString option = argument.startsWith(QLatin1String("--")) ? argument.mid(1) : argument;
        if (withValue.contains(option)) {
            ++i;  // its value
            continue;
        }
        if (alone.contains(option)
            || std::any_of(joined.begin(), joined.end(), [&](const QString& j) { return option.startsWith(j); }))
            continue;
        out << argument;
    }
    return out;
}

QString CVeltrinApp::NoDisplayReason(const QStringList& arguments, const QProcessEnvironment& environment)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Q_UNUSED(arguments);
    Q_UNUSED(environment);
    return QString();
#else
    QString platform;
    bool displayArgument = false;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform"))
            platform = arguments[i + 1];
        else if (argument == QLatin1String("-display") || argument == QLatin1String("--display"))
            displayArgument = !arguments[i + 1].isEmpty();
    }
    const bool platformArgument = !platform.isEmpty();
    if (!platformArgument)
        platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    const bool x11 = displayArgument || !environment.value(QStringLiteral("DISPLAY")).isEmpty();
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    const bool wayland =
        !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty()
        || !environment.value(QStringLiteral("WAYLAND_SOCKET")).isEmpty()
        || (!runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("wayland-0"))));
    if (platform.isEmpty()) {
        if (x11 || wayland)
            return QString();
        return QStringLiteral("cannot open a window: there is no display (DISPLAY and WAYLAND_DISPLAY are not set)");
    }
    QStringList missing;
    for (const QString& entry : platform.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name == QLatin1String("xcb")) {
            if (x11)
                return QString();
            missing << QStringLiteral("DISPLAY");
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (wayland)
                return QString();
            missing << QStringLiteral("WAYLAND_DISPLAY");
        } else if (!name.isEmpty()) {
            return QString();  // another kind of platform: Qt's to try
        }
    }
    if (missing.isEmpty())
        return QString();
    missing.removeDuplicates();
    return QStringLiteral("cannot open a window: there is no display for the platform '%1' given by %2 (%3 not set)")
        .arg(platform, platformArgument ? QStringLiteral("-platform") : QStringLiteral("QT_QPA_PLATFORM"),
             missing.join(QStringLiteral(" and "))
                 + (missing.size() == 1 ? QStringLiteral(" is") : QStringLiteral(" are")));
#endif
}

bool CVeltrinApp::HasDisplay(const QStringList& arguments, const QProcessEnvironment& environment)
{
    return NoDisplayReason(arguments, environment).isEmpty();
}

CVeltrinApp::~CVeltrinApp() = default;

QIcon CVeltrinApp::ApplicationIcon()
{
    return CDialog::LoadIcon(IDR_MAINFRAME);
}

CVeltrinApp::CommandLine CVeltrinApp::ParseCommandLine(const QStringList& arguments)
{
    CommandLine result;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption font(QStringLiteral("font"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(font);
    if (!parser.parse(arguments.isEmpty() ? QStringList{QStringLiteral("Veltrin")} : arguments)) {
        result.action = CommandLine::Action::Error;
        result.error = parser.errorText();
        return result;
    }
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Help;
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Version;
        return result;
    }
    QStringList pictures = parser.positionalArguments();
    if (parser.isSet(font)) {
        if (pictures.size() > 1) {
            result.action = CommandLine::Action::Error;
            result.error = QStringLiteral("--font opens one file (%1 given)").arg(pictures.size());
            return result;
        }
        result.fontWindow = true;
        result.fontFile = pictures.value(0);
        if (pictures.size() == 1 && result.fontFile.isEmpty()) {
            result.action = CommandLine::Action::Error;
            result.error = QStringLiteral("an empty argument is not a file's name");
        }
        return result;
    }
    for (const QString& picture : pictures) {
        if (picture.isEmpty()) {
            result.action = CommandLine::Action::Error;
            result.error = QStringLiteral("an empty argument is not a picture's name");
            return result;
        }
    }
    // The window holds two glyphs: the first two names load, the others are
    // left out and named.
    result.leftOut = pictures.mid(2);
    result.pictures = pictures.mid(0, 2);
    return result;
}

QString CVeltrinApp::Usage()
{
    return QStringLiteral("Usage: Veltrin [LEFT [RIGHT]]\n"
                          "       Veltrin --font [FILE]\n"
                          "Design a pair of 16 x 32 glyphs and turn them into interleaved LONG data text.\n"
                          "\n"
                          "  LEFT     a picture loaded into the left glyph after start-up\n"
                          "  RIGHT    a picture loaded into the right glyph\n"
                          "  --font [FILE]  open the font window alone, on a data text, a font sheet\n"
                          "                 or a font file (TrueType, OpenType, Type 1, BDF, PCF, PSF)\n"
                          "  A data text or a font file given alone opens in the font window.\n"
                          "  -h, --help     show this text and exit\n"
                          "  -v, --version  show the version, copyright and licence, and exit\n"
                          "\n"
                          "Qt's own options, such as -platform NAME or -style NAME, are accepted.\n"
                          "Exit status: 0 when it ended normally, 1 without a display, 2 for a bad\n"
                          "command line. See Veltrin(1).\n");
}

QStringList CVeltrinApp::CommandLinePicturePaths(const QStringList& pictures)
{
    QStringList paths;
    for (int i = 0; i < pictures.size() && i < 2; ++i)
        paths << FileName::Absolute(pictures[i]);
    return paths;
}

void CVeltrinApp::LoadCommandLinePictures(CVeltrinDlg& dlg, const QStringList& pictures, const QStringList& leftOut,
                                          BackgroundLoads* decoded)
{
    const Side sides[] = {Side::Left, Side::Right};
    const QStringList paths = CommandLinePicturePaths(pictures);
    for (int i = 0; i < paths.size(); ++i)
        dlg.LoadPictureInto(sides[i], paths[i], decoded);
    dlg.ReportLeftOut(leftOut);
}

bool CVeltrinApp::InitInstance()
{
    switch (m_commandLine.action) {
    case CommandLine::Action::Help:
        Print(stdout, Usage());
        m_exitCode = 0;
        return false;
    case CommandLine::Action::Version:
        Print(stdout, VersionText(QStringLiteral("Veltrin")));
        m_exitCode = 0;
        return false;
    case CommandLine::Action::NoDisplay:
        Print(stderr, QStringLiteral("Veltrin: %1\n").arg(FileName::Shown(m_commandLine.error)));
        m_exitCode = kNoDisplayStatus;
        return false;
    case CommandLine::Action::Error:
        Print(stderr, QStringLiteral("Veltrin: %1\nTry 'Veltrin --help' for more information.\n")
                          .arg(FileName::Shown(m_commandLine.error)));
        m_exitCode = kUsageStatus;
        return false;
    case CommandLine::Action::Run: break;
    }

    // The settings root is named; nothing is ever stored under it. The
    // application name is the executable's, "Veltrin".
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QApplication::setWindowIcon(ApplicationIcon());
    // The installed desktop entry, veltrin.desktop: Wayland compositors and
    // docks match the window to it (its icon, its name) through this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("veltrin"));

    // A data text or a font file opens in the font window instead.
    if (m_commandLine.fontWindow
        || (m_commandLine.pictures.size() == 1 && m_windows.OpensInFontWindow(m_commandLine.pictures.first()))) {
        m_exitCode = RunFontWindow(m_commandLine.fontWindow ? m_commandLine.fontFile : m_commandLine.pictures.first());
        return false;
    }

    // The pictures named are decoded while the window is made and shown
    // (on a thread of their own, one after the other; started with the
    // application where that was sure to be right), and taken into their
    // glyphs once the window is up and its loop runs, so that their
    // messages show over it as Load's do. Measured: a 64-megapixel JPEG
    // named at start was in the first paint after 107 to 112 ms when it
    // was decoded there, its decode alone taking 53 ms and the window's
    // start 41 ms.
    if (!m_decoded)
        m_decoded = std::make_unique<BackgroundLoads>(CommandLinePicturePaths(m_commandLine.pictures));
    CVeltrinDlg dlg(nullptr, &m_windows);
    m_windows.SetMainWindow(&dlg);
    if (!m_commandLine.pictures.isEmpty()) {
        const QStringList pictures = m_commandLine.pictures;
        const QStringList leftOut = m_commandLine.leftOut;
        BackgroundLoads* decoded = m_decoded.get();
        QTimer::singleShot(0, &dlg, [&dlg, pictures, leftOut, decoded] {
            LoadCommandLinePictures(dlg, pictures, leftOut, decoded);
        });
    }
    // Unsaved work of font windows that ended without saving it is offered
    // once the window is up.
    QTimer::singleShot(0, &dlg, [this, &dlg] { m_windows.OfferRecoveredFonts(&dlg); });
    dlg.DoModal();
    m_windows.SetMainWindow(nullptr);
    // Font windows opened from the main window stay open after it, each
    // with its document, until they are closed; a pair command then opens
    // a main window of their own.
    if (m_windows.ReleaseFontWindows(&dlg) > 0) {
        QApplication::exec();
        m_windows.CloseOwnMainWindow();
        CImage::ReleaseGDIPlus();
    }
    m_exitCode = 0;
    return false;
}

int CVeltrinApp::RunFontWindow(const QString& file)
{
    // The file is read before the window's first paint, which then shows
    // it; a message or the Import Font dialog shows over the window.
    m_windows.OpenFontWindow(nullptr, file);
    QTimer::singleShot(0, [this] { m_windows.OfferRecoveredFonts(nullptr); });
    const int status = QApplication::exec();
    m_windows.CloseOwnMainWindow();
    // The codec session ends once, as the main window's end does it.
    CImage::ReleaseGDIPlus();
    return status;
}
