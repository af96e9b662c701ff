#include "app/CVeltrinApp.h"

int main(int argc, char** argv)
{
    CVeltrinApp app(argc, argv);
    app.InitInstance();
    return app.ExitCode();
}
