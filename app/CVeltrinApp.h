#pragma once
// The application object: sets up the Qt application and runs the main
// dialog modally; the program ends when that dialog closes.

#include <QApplication>
#include <memory>

class CVeltrinApp {
public:
    CVeltrinApp(int& argc, char** argv);
    ~CVeltrinApp();

    // Runs the whole program; always returns false, as there is no message
    // loop of the application's own to start afterwards.
    bool InitInstance();

    // The application icon, at 16, 32 and 48 pixels and scalable.
    static QIcon ApplicationIcon();

private:
    std::unique_ptr<QApplication> m_app;
};
