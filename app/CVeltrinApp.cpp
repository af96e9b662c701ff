#include "app/CVeltrinApp.h"

#include "app/CVeltrinDlg.h"
#include "app/FontWindow.h"
#include "font/FontFile.h"
#include "glyph/CImage.h"

#include "res/resource.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void Print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

CVeltrinApp::CVeltrinApp(int& argc, char** argv)
{
    // --help, --version and a command line wrong without any option are
    // answered without a display, so that they work in a terminal with no X
    // server. Everything else needs the Qt application first, which takes
    // its own options (all of them start with "-") out of argv.
    const QStringList raw = ArgumentsOf(argc, argv);
    m_commandLine = ParseCommandLine(raw);
    if (m_commandLine.action == CommandLine::Action::Help || m_commandLine.action == CommandLine::Action::Version)
        return;
    if (m_commandLine.action == CommandLine::Action::Error
        && std::none_of(raw.begin() + 1, raw.end(), [](const QString& a) { return a.startsWith(QLatin1Char('-')); }))
        return;
    m_app = std::make_unique<QApplication>(argc, argv);
    m_commandLine = ParseCommandLine(QCoreApplication::arguments());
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
    const QStringList pictures = parser.positionalArguments();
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
    if (pictures.size() > 2) {
        result.action = CommandLine::Action::Error;
        result.error = QStringLiteral("too many pictures (%1): name at most two, LEFT and RIGHT").arg(pictures.size());
        return result;
    }
    for (const QString& picture : pictures) {
        if (picture.isEmpty()) {
            result.action = CommandLine::Action::Error;
            result.error = QStringLiteral("an empty argument is not a picture's name");
            return result;
        }
    }
    result.pictures = pictures;
    return result;
}

QString CVeltrinApp::Usage()
{
    return QStringLiteral(
        "Usage: Veltrin [LEFT [RIGHT]]\n"
        "       Veltrin --font [FILE]\n"
        "Design a pair of 16 x 32 glyphs and turn them into interleaved LONG data text.\n"
        "\n"
        "  LEFT     a picture loaded into the left glyph after start-up\n"
        "  RIGHT    a picture loaded into the right glyph\n"
        "  --font [FILE]  open the font window alone, on a data text, a font sheet\n"
        "                 or a font file (TrueType, OpenType, BDF, PCF, PSF)\n"
        "  A data text or a font file given alone opens in the font window.\n"
        "  -h, --help     show this text and exit\n"
        "  -v, --version  show the version and exit\n"
        "\n"
        "Qt's own options, such as -platform NAME or -style NAME, are accepted.\n"
        "See Veltrin(1).\n");
}

void CVeltrinApp::LoadCommandLinePictures(CVeltrinDlg& dlg, const QStringList& pictures)
{
    const Side sides[] = {Side::Left, Side::Right};
    for (int i = 0; i < pictures.size() && i < 2; ++i)
        dlg.LoadPictureInto(sides[i], QFileInfo(pictures[i]).absoluteFilePath());
}

bool CVeltrinApp::InitInstance()
{
    switch (m_commandLine.action) {
    case CommandLine::Action::Help:
        Print(stdout, Usage());
        m_exitCode = 0;
        return false;
    case CommandLine::Action::Version:
        Print(stdout, QStringLiteral("Veltrin %1\n").arg(QStringLiteral(VELTRIN_VERSION)));
        m_exitCode = 0;
        return false;
    case CommandLine::Action::Error:
        Print(stderr, QStringLiteral("Veltrin: %1\nTry 'Veltrin --help' for more information.\n").arg(m_commandLine.error));
        m_exitCode = kUsageStatus;
        return false;
    case CommandLine::Action::Run:
        break;
    }

    // The settings root is named; nothing is ever stored under it. The
    // application name is the executable's, "Veltrin".
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QApplication::setWindowIcon(ApplicationIcon());
    // The installed desktop entry, veltrin.desktop: Wayland compositors and
    // docks match the window to it (its icon, its name) through this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("veltrin"));

    // A data text or a font file opens in the font window instead.
    if (m_commandLine.fontWindow || (m_commandLine.pictures.size() == 1
                                     && FontWindow::OpensInFontWindow(m_commandLine.pictures.first()))) {
        m_exitCode = RunFontWindow(m_commandLine.fontWindow ? m_commandLine.fontFile : m_commandLine.pictures.first());
        return false;
    }

    CVeltrinDlg dlg;
    CDialog::SetMainWindow(&dlg);
    // The pictures load once the window is up and its loop runs, so that
    // their messages show over it as Load's do.
    if (!m_commandLine.pictures.isEmpty()) {
        const QStringList pictures = m_commandLine.pictures;
        QTimer::singleShot(0, &dlg, [&dlg, pictures] { LoadCommandLinePictures(dlg, pictures); });
    }
    dlg.DoModal();
    CDialog::SetMainWindow(nullptr);
    // Font windows opened from the main window stay open after it, each
    // with its document, until they are closed.
    if (FontWindow::ReleaseFromOwner(&dlg) > 0) {
        QApplication::exec();
        FontWindow::DeleteOwnMainWindow();
        CImage::ReleaseGDIPlus();
    }
    m_exitCode = 0;
    return false;
}

int CVeltrinApp::RunFontWindow(const QString& file)
{
    // The file is read before the window's first paint, which then shows
    // it; a message or the Import Font dialog shows over the window.
    FontWindow* window = FontWindow::OpenNew();
    if (!file.isEmpty()) {
        const QString path = QFileInfo(file).absoluteFilePath();
        if (FontFile::SniffFile(path) == FontFile::Kind::FontFile)
            window->ImportFile(path);
        else
            window->OpenFile(path);
    }
    const int status = QApplication::exec();
    FontWindow::DeleteOwnMainWindow();
    // The codec session ends once, as the main window's end does it.
    CImage::ReleaseGDIPlus();
    return status;
}
