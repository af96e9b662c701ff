#include "app/CVeltrinApp.h"

#include <csignal>

int main(int argc, char** argv)
{
#ifdef SIGXFSZ
    // A save past the file-size limit (ulimit -f) then fails with an error
    // that is reported, instead of killing the program and the user's work.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    CVeltrinApp app(argc, argv);
    app.InitInstance();
    return app.ExitCode();
}
