#pragma once
// The application object: sets up the Qt application, reads the command
// line and runs the main dialog modally; the program ends when that dialog
// closes (and the font windows opened from it, if any). Its windows are
// opened and connected by AppWindows.

#include "app/AppWindows.h"
#include "ui/FixedSizeWindows.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

class BackgroundLoads;
class CVeltrinDlg;

class CVeltrinApp {
public:
    // What the command line asks for. Qt's own options (-platform, -style,
    // -display ...) are taken out by QApplication before it is read.
    struct CommandLine {
        enum class Action { Run, Help, Version, Error, NoDisplay };
        Action action = Action::Run;
        // For Run: the pictures to load, left first; none, one or two.
        QStringList pictures;
        // For Run with --font: the font window alone, with this file (a
        // data text, a font sheet or a font file) or none.
        bool fontWindow = false;
        QString fontFile;
        // For Run: the names after the first two, which are not loaded
        // (a file manager passes every selected file).
        QStringList leftOut;
        // For Error and NoDisplay: what is wrong, one line without the
        // program's name.
        QString error;
    };

    // The exit status of a command line that cannot be run.
    static constexpr int kUsageStatus = 2;
    // The exit status when no window can be opened: there is no display.
    static constexpr int kNoDisplayStatus = 1;

    CVeltrinApp(int& argc, char** argv);
    ~CVeltrinApp();

    // Runs the whole program; always returns false, as there is no message
    // loop of the application's own to start afterwards. The process's exit
    // status is ExitCode() afterwards.
    bool InitInstance();
    int ExitCode() const { return m_exitCode; }

    // Reads a command line; arguments[0] is the program.
    static CommandLine ParseCommandLine(const QStringList& arguments);
    // The arguments without Qt's own options (-platform NAME, -style NAME,
    // --display NAME, -reverse ...) and their values, as QApplication takes
    // them out; "--" ends the options.
    static QStringList WithoutQtOptions(const QStringList& arguments);
    // Why no window can be shown, in one line, or empty when one may be.
    // On X11 and Wayland desktops the platform is the one -platform or
    // QT_QPA_PLATFORM names (each of a list separated by ';'), or Qt's
    // choice among X and Wayland: xcb needs an X display (DISPLAY, or
    // -display), wayland a Wayland one (WAYLAND_DISPLAY, WAYLAND_SOCKET, or
    // the socket wayland-0 in XDG_RUNTIME_DIR, libwayland's default). Any
    // other platform (offscreen, vnc, eglfs ...) is left to Qt to try, as is
    // every platform on Windows and macOS, which always have a desktop.
    static QString NoDisplayReason(const QStringList& arguments, const QProcessEnvironment& environment);
    // Whether a window can be shown: NoDisplayReason says nothing.
    static bool HasDisplay(const QStringList& arguments, const QProcessEnvironment& environment);
    // The text --help prints.
    static QString Usage();
    // Loads each picture named on the command line into its side of the
    // window (left, then right) by the steps of the window's Load, with the
    // same messages. Relative names are taken from the current folder.
    // The names left out, when there are any, are then named in a message.
    // Their decodes are taken from decoded when it holds them.
    static void LoadCommandLinePictures(CVeltrinDlg& dlg, const QStringList& pictures,
                                        const QStringList& leftOut = QStringList(), BackgroundLoads* decoded = nullptr);
    // The names LoadCommandLinePictures loads pictures from.
    static QStringList CommandLinePicturePaths(const QStringList& pictures);

    // The application icon, at 16, 32 and 48 pixels and scalable.
    static QIcon ApplicationIcon();

private:
    // Runs the font window alone, with the file opened in it (or a new
    // font); the program ends when the last window closes.
    int RunFontWindow(const QString& file);

    CommandLine m_commandLine;
    std::unique_ptr<QApplication> m_app;
    // Keeps the windows of a fixed size out of the maximised state.
    std::unique_ptr<FixedSizeWindows> m_fixedSizes;
    // After the application, so that the windows go before it.
    AppWindows m_windows;
    // The pictures named, decoding while the window starts (InitInstance).
    std::unique_ptr<BackgroundLoads> m_decoded;
    int m_exitCode = 0;
};
