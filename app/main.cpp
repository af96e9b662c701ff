#include "app/CVeltrinApp.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // A save past the file-size limit (ulimit -f) then fails with an error
    // that is reported, instead of killing the program and the user's work.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    CVeltrinApp app(argc, argv);
    app.InitInstance();
    const int status = app.ExitCode();
    // Qt 6.4's Wayland platform can hang for good while it is torn down: the
    // main thread waits for one of its two event threads, which waits in
    // wl_display_read_events for a read the other one never makes. The
    // window is closed and every file written by now, so on Wayland the
    // process ends here, without that teardown.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
