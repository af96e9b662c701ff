// Pictures named on Veltrin's command line: how the command line is read,
// what a wrong one does to the real program (a message on standard error,
// exit status 2, no window), and that the named pictures load into their
// sides with the messages and results of the window's Load.

#include "app/CVeltrinApp.h"
#include "app/CVeltrinDlg.h"
#include "glyph/BackgroundLoads.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/GlyphFixtures.h"
#include "tests/support/ScriptedAskUser.h"
#include "ui/CStatic.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace picturebytes;
using Action = CVeltrinApp::CommandLine::Action;

// Lets the enum travel in a QVariant, which addColumn<Action> and QFETCH need for the "action"
// column. It stands at file scope because the macro specializes a Qt template and does not work
// inside another namespace.
Q_DECLARE_METATYPE(Action)

namespace {

// The text for a picture that was not 16x32. ResultOf appends " | " and the informative text,
// which is empty for this message, so sameAsLoad compares with kResized + " | ".
const QString kResized = QStringLiteral("Image resized to 16x32 pixels");

// What one way of loading leaves behind, copied out so that it outlives the dialog and the
// scripted answers. sameAsLoad fills one from the command line and one from the Load commands and
// compares them field by field. In both arrays index 0 is the left side and 1 the right.
struct LoadResult {
    QStringList messages;
    QImage preview[2];
    bool imageNull[2];
    QString lastPath;
};

// Reads the present state, so it has to be called after the last load and while dlg and ask still
// exist.
LoadResult ResultOf(const CVeltrinDlg& dlg, const ScriptedAskUser& ask)
{
    LoadResult r;
    // Each message with its informative text (the file and the reason of a
    // failure).
    for (const ScriptedAskUser::Message& m : ask.messages)
        r.messages << m.text + QStringLiteral(" | ") + m.informative;
    for (int i = 0; i < 2; ++i) {
        const Side side = i == 0 ? Side::Left : Side::Right;
        r.preview[i] = dlg.PreviewOf(side).GetBitmap();
        r.imageNull[i] = dlg.ImageOf(side).IsNull();
    }
    r.lastPath = dlg.LastPath();
    return r;
}

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // When this check fails Qt Test runs none of the test functions, which spares the ones that
    // write pictures a row of misleading failures.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void parse_data()
    {
        // errorHas is a piece the error text must contain, and a null one demands that there is no
        // error. pictures holds the names to load, two at most, and leftOut the names after them
        // in their order.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QString>("errorHas");
        QTest::addColumn<QStringList>("leftOut");

        const QString v = QStringLiteral("Veltrin");
        QTest::newRow("none") << QStringList{v} << Action::Run << QStringList() << QString() << QStringList();
        QTest::newRow("left") << QStringList{v, "a.png"} << Action::Run << QStringList{"a.png"} << QString()
                              << QStringList();
        QTest::newRow("left right") << QStringList{v, "a.png", "b dir/b.bmp"} << Action::Run
                                    << QStringList{"a.png", "b dir/b.bmp"} << QString() << QStringList();
        // After "--" nothing is an option any more: "--help" is the second picture here and the
        // action stays Run.
        QTest::newRow("names after --") << QStringList{v, "--", "-a.png", "--help"} << Action::Run
                                        << QStringList{"-a.png", "--help"} << QString() << QStringList();
        QTest::newRow("- is a name") << QStringList{v, "-"} << Action::Run << QStringList{"-"} << QString()
                                     << QStringList();
        // Too many names are no error for the parser. It keeps the first two, puts the rest in
        // leftOut and stays at Run; what becomes of them depends on the display (see the row
        // "three, no display" of program_data).
        QTest::newRow("three: two load") << QStringList{v, "a", "b", "c"} << Action::Run << QStringList{"a", "b"}
                                         << QString() << QStringList{"c"};
        QTest::newRow("five: two load") << QStringList{v, "a", "b", "c d", "e", "f"} << Action::Run
                                        << QStringList{"a", "b"} << QString() << QStringList{"c d", "e", "f"};
        // The empty name is the third, which would not be loaded anyway, yet it turns the whole
        // line into an error, and neither a and b nor a left-out name is reported.
        QTest::newRow("three, one empty")
            << QStringList{v, "a", "b", ""} << Action::Error << QStringList() << "empty" << QStringList();
        // An error leaves pictures empty even though a.png is a good name, so a caller has nothing
        // to load by mistake.
        QTest::newRow("unknown long") << QStringList{v, "--bogus", "a.png"} << Action::Error << QStringList() << "bogus"
                                      << QStringList();
        QTest::newRow("unknown short") << QStringList{v, "-x"} << Action::Error << QStringList() << "'x'"
                                       << QStringList();
        QTest::newRow("empty name") << QStringList{v, ""} << Action::Error << QStringList() << "empty" << QStringList();
        QTest::newRow("--help") << QStringList{v, "--help"} << Action::Help << QStringList() << QString()
                                << QStringList();
        // Help wins over a picture named before it, and the picture is dropped from the result.
        QTest::newRow("-h") << QStringList{v, "a.png", "-h"} << Action::Help << QStringList() << QString()
                            << QStringList();
        QTest::newRow("--version") << QStringList{v, "--version"} << Action::Version << QStringList() << QString()
                                   << QStringList();
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QStringList, pictures);
        QFETCH(QString, errorHas);
        QFETCH(QStringList, leftOut);
        const CVeltrinApp::CommandLine line = CVeltrinApp::ParseCommandLine(arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.pictures, pictures);
        QCOMPARE(line.leftOut, leftOut);
        // Rows without an expected piece need a branch of their own: contains() with an empty text
        // is true for every string and would let an unexpected error pass.
        if (errorHas.isEmpty())
            QVERIFY(line.error.isEmpty());
        else
            QVERIFY2(line.error.contains(errorHas), qPrintable(line.error));
    }

    // Qt's own options are set aside as QApplication takes them, before
    // the display is opened; the rest is Veltrin's to read.
    // --font and the one file it opens.
    void fontOption_data()
    {
        // file is the font to open and stays empty for a line without --font, also when the line
        // names a picture.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("fontWindow");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("error");
        QTest::newRow("--font") << QStringList{"--font"} << true << "" << false;
        QTest::newRow("--font FILE") << QStringList{"--font", "f.txt"} << true << "f.txt" << false;
        // The option and its file may come in either order, since --font is a switch and f.txt an
        // ordinary name, not the option's value.
        QTest::newRow("FILE --font") << QStringList{"f.txt", "--font"} << true << "f.txt" << false;
        // Two names are fine as pictures, but with --font the second is an error instead of a
        // left-out file, and fontWindow is then false.
        QTest::newRow("--font with two files") << QStringList{"--font", "a", "b"} << false << "" << true;
        QTest::newRow("pictures") << QStringList{"a.png"} << false << "" << false;
    }

    void fontOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, fontWindow);
        QFETCH(QString, file);
        QFETCH(bool, error);
        // The parser expects the program's name first, as in the rows of parse_data, so it is put
        // in front here; otherwise "--font" would stand in its place.
        const CVeltrinApp::CommandLine line = CVeltrinApp::ParseCommandLine(QStringList{"Veltrin"} + arguments);
        QCOMPARE(line.action == CVeltrinApp::CommandLine::Action::Error, error);
        QCOMPARE(line.fontWindow, fontWindow);
        QCOMPARE(line.fontFile, file);
    }

    // The column "left" holds the arguments that are left over, not those of the left side.
    void withoutQtOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("left");
        const QString v = QStringLiteral("Veltrin");
        // The value has to go with its option, or "offscreen" would be read as the first picture
        // and a.png as the second.
        QTest::newRow("a platform and its value")
            << QStringList{v, "-platform", "offscreen", "a.png"} << QStringList{v, "a.png"};
        // Two dashes count like one. Were xcb and fusion to stay, four names would remain (xcb,
        // a.png, fusion, b.png) and the wrong two would load.
        QTest::newRow("two dashes") << QStringList{v, "--platform", "xcb", "a.png", "--style", "fusion", "b.png"}
                                    << QStringList{v, "a.png", "b.png"};
        // A value joined by "=" is part of the same argument, so the argument after it must not be
        // taken too: a.png stays.
        QTest::newRow("joined values") << QStringList{v, "-style=fusion", "-qmljsdebugger=port:1", "a.png"}
                                       << QStringList{v, "a.png"};
        // -reverse and --nograb take no value, so each goes alone, while -display takes ":3" along
        // with it.
        QTest::newRow("without values") << QStringList{v, "-reverse", "--nograb", "-display", ":3", "a.png"}
                                        << QStringList{v, "a.png"};
        // Options that are not Qt's pass through unchanged, the wrong ones too, so that
        // ParseCommandLine can still report them.
        QTest::newRow("Veltrin's own and wrong ones stay")
            << QStringList{v, "--bogus", "-h", "-x", "a.png"} << QStringList{v, "--bogus", "-h", "-x", "a.png"};
        // "--" ends the search and is itself kept. Without it ParseCommandLine would read
        // "-platform" as an option and not as a picture's name.
        QTest::newRow("names after --") << QStringList{v, "--", "-platform", "x.png"}
                                        << QStringList{v, "--", "-platform", "x.png"};
        // "--help" is the title here and goes with -title. Left in the list, it would turn the run
        // into a request for help.
        QTest::newRow("a value that looks like an option")
            << QStringList{v, "-title", "--help", "a.png"} << QStringList{v, "a.png"};
    }

    void withoutQtOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, left);
        QCOMPARE(CVeltrinApp::WithoutQtOptions(arguments), left);
    }

    // Whether a window can be had. On Windows and macOS there is always a
    // desktop; on X11 and Wayland systems the platform asked for needs its
    // display, and when none is named either display will do.
    void hasDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");  // NAME=value
        QTest::addColumn<bool>("display");
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
        // The answer expected of the rows whose arguments and environment give no usable display:
        // such a row still has one where the system brings its own desktop.
        const bool desktop = true;
#else
        const bool desktop = false;
#endif
        const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        // An ordinary empty file takes the place of the compositor's socket. The row that uses
        // this folder expects a display, so HasDisplay must go by the presence of wayland-0 and
        // not try to connect to it.
        QFile socket(runtime + QStringLiteral("/wayland-0"));
        QVERIFY(socket.open(QIODevice::WriteOnly));
        const QString emptyRuntime = m_dir.filePath(QStringLiteral("runtime-empty"));
        QVERIFY(QDir().mkpath(emptyRuntime));

        const QString v = QStringLiteral("Veltrin");
        // Names of pictures have no bearing on the answer, however many there are.
        QTest::newRow("nothing") << QStringList{v, "a", "b", "c"} << QStringList{"HOME=/tmp"} << desktop;
        QTest::newRow("X display") << QStringList{v} << QStringList{"DISPLAY=:0"} << true;
        QTest::newRow("Wayland display") << QStringList{v} << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true;
        QTest::newRow("Wayland socket handed over") << QStringList{v} << QStringList{"WAYLAND_SOCKET=5"} << true;
        QTest::newRow("wayland-0 in the runtime folder")
            << QStringList{v} << QStringList{"XDG_RUNTIME_DIR=" + runtime} << true;
        QTest::newRow("empty runtime folder")
            << QStringList{v} << QStringList{"XDG_RUNTIME_DIR=" + emptyRuntime} << desktop;
        // A variable that is set but empty counts as one that is not set.
        QTest::newRow("empty DISPLAY") << QStringList{v} << QStringList{"DISPLAY="} << desktop;
        QTest::newRow("platform variable") << QStringList{v} << QStringList{"QT_QPA_PLATFORM=offscreen"} << true;
        // The platform's name ends at the first colon; what follows are options for the platform
        // and must not make the name an unknown one.
        QTest::newRow("platform variable with options")
            << QStringList{v} << QStringList{"QT_QPA_PLATFORM=offscreen:configfile=a.json"} << true;
        // vnc, like offscreen, needs neither an X nor a Wayland display, so the lack of both does
        // not count against it.
        QTest::newRow("another platform") << QStringList{v} << QStringList{"QT_QPA_PLATFORM=vnc"} << true;
        QTest::newRow("-platform") << QStringList{v, "-platform", "offscreen"} << QStringList() << true;
        QTest::newRow("--platform") << QStringList{v, "--platform", "offscreen", "a"} << QStringList() << true;
        // Behind "--" the word is a picture's name, so no platform is asked for and the answer is
        // that of an empty environment.
        QTest::newRow("-platform as a name") << QStringList{v, "--", "-platform", "x"} << QStringList() << desktop;
        // A named platform needs its own display: the Wayland one that is there is of no use to
        // xcb.
        QTest::newRow("xcb without an X display")
            << QStringList{v} << QStringList{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-0"} << desktop;
        QTest::newRow("xcb with DISPLAY") << QStringList{v} << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:1"} << true;
        // -display supplies the X display by itself; DISPLAY need not be set.
        QTest::newRow("-platform xcb -display")
            << QStringList{v, "-platform", "xcb", "-display", ":1"} << QStringList() << true;
        // The option outranks the variable. offscreen alone would give true, but xcb is what will
        // be used, and it has no display here.
        QTest::newRow("-platform xcb over the variable")
            << QStringList{v, "-platform", "xcb"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << desktop;
        QTest::newRow("wayland without a Wayland display")
            << QStringList{v} << QStringList{"QT_QPA_PLATFORM=wayland", "DISPLAY=:0"} << desktop;
        // The variants of wayland are treated as wayland. No runtime folder is given and "w" is no
        // real socket, so a WAYLAND_DISPLAY that is set is enough.
        QTest::newRow("wayland-egl with WAYLAND_DISPLAY")
            << QStringList{v} << QStringList{"QT_QPA_PLATFORM=wayland-egl", "WAYLAND_DISPLAY=w"} << true;
        // Platforms in a list are tried in turn, so one with a display is enough: wayland has none
        // here, but xcb finds DISPLAY.
        QTest::newRow("a list, the second one there")
            << QStringList{v} << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:0"} << true;
        QTest::newRow("a list, neither there")
            << QStringList{v} << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "XDG_RUNTIME_DIR=" + emptyRuntime}
            << desktop;
    }

    // The environment is handed to the functions instead of being read from the process, so the
    // rows give the same answers whatever display the tests themselves run on.
    void hasDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(bool, display);
        QProcessEnvironment env;
        // The entry is cut at its first "=" only, since the second section runs to the end:
        // "QT_QPA_PLATFORM=offscreen:configfile=a.json" keeps the value
        // "offscreen:configfile=a.json", and "DISPLAY=" gives an empty value.
        for (const QString& entry : environment)
            env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        QCOMPARE(CVeltrinApp::HasDisplay(arguments, env), display);
        // The two functions have to agree: a reason is given exactly when there is no display.
        // Otherwise the program could refuse to start without a word, or give a reason although a
        // window can open.
        QCOMPARE(CVeltrinApp::NoDisplayReason(arguments, env).isEmpty(), display);
    }

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // The one line that says why no window opens names what is missing.
    void noDisplayReason_data()
    {
        // The reason names the platform asked for, where the request came from (the variable or
        // the option) and the variables that would have given a display.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("reason");
        const QString v = QStringLiteral("Veltrin");
        QTest::newRow("nothing") << QStringList{v} << QStringList()
                                 << "cannot open a window: there is no display (DISPLAY and WAYLAND_DISPLAY are not "
                                    "set)";
        QTest::newRow("xcb") << QStringList{v} << QStringList{"QT_QPA_PLATFORM=xcb"}
                             << "cannot open a window: there is no display for the platform 'xcb' given by "
                                "QT_QPA_PLATFORM (DISPLAY is not set)";
        // DISPLAY is set here and yet plays no part: the text speaks only of the variable that the
        // wayland platform needs.
        QTest::newRow("-platform wayland") << QStringList{v, "-platform", "wayland"} << QStringList{"DISPLAY=:0"}
                                           << "cannot open a window: there is no display for the platform 'wayland' "
                                              "given by -platform (WAYLAND_DISPLAY is not set)";
        // The variables are named in the order of the platforms in the list, so WAYLAND_DISPLAY
        // comes first here, while the row "nothing" has DISPLAY first.
        QTest::newRow("a list") << QStringList{v} << QStringList{"QT_QPA_PLATFORM=wayland;xcb"}
                                << "cannot open a window: there is no display for the platform 'wayland;xcb' given "
                                   "by QT_QPA_PLATFORM (WAYLAND_DISPLAY and DISPLAY are not set)";
    }

    void noDisplayReason()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(QString, reason);
        QProcessEnvironment env;
        for (const QString& entry : environment)
            env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        // The whole sentence is compared, because program() expects these texts on standard error
        // word for word, after "Veltrin: ".
        QCOMPARE(CVeltrinApp::NoDisplayReason(arguments, env), reason);
    }
#endif

    // Three or more files with a display: the first two load as Load
    // would, then one message names the files left out.
    void leftOutFiles()
    {
        const QString folder = m_dir.filePath(QStringLiteral("leftout"));
        QVERIFY(QDir().mkpath(folder));
        // Both pictures are already 16x32, so their loads say nothing and the message about the
        // left-out files is the only one expected.
        const QImage left = BlockPicture(16, 32, Colours(2));
        const QImage right = BlockPicture(16, 32, Colours(4));
        QVERIFY(WriteFile(folder + "/a.bmp", Bmp(left, 1)));
        QVERIFY(WriteFile(folder + "/b.png", Encode(right, "png")));
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        ScriptedAskUser ask;
        // No file is written for either left-out name. They are to be named in the message and not
        // opened, as a try to load one would add a failure message to the single one expected
        // below.
        CVeltrinApp::LoadCommandLinePictures(dlg, {folder + "/a.bmp", folder + "/b.png"},
                                             {"c.png", "my pictures/d.png"});
        QVERIFY(fixtures::SamePixels(dlg.PreviewOf(Side::Left).GetBitmap(), ExpectedGlyph(left)));
        QVERIFY(fixtures::SamePixels(dlg.PreviewOf(Side::Right).GetBitmap(), ExpectedGlyph(right)));
        QCOMPARE(ask.messages.size(), 1);
        const ScriptedAskUser::Message& m = ask.messages.first();
        QCOMPARE(m.text, QStringLiteral("Only the first two pictures were loaded: 2 files were left out."));
        QCOMPARE(m.caption, CDialog::ApplicationName());
        QCOMPARE(m.icon, AskUser::Icon::Exclamation);
        QCOMPARE(m.owner, &dlg);
        // The expected text goes through toNativeSeparators as a whole, since on Windows the
        // message shows "my pictures\d.png".
        QCOMPARE(m.informative,
                 QDir::toNativeSeparators(QStringLiteral(
                     "The window holds two glyphs, left and right. Left out:\nc.png\nmy pictures/d.png")));

        // A second object starts with an empty list and takes the messages from here on, so those
        // of the first call do not mix with these.
        ScriptedAskUser one;
        // The right picture fails this time. Its own message comes first and does not suppress the
        // one about the left-out file, which uses the singular for a count of 1.
        CVeltrinApp::LoadCommandLinePictures(dlg, {folder + "/a.bmp", folder + "/missing.png"}, {"c.png"});
        QCOMPARE(one.MessageTexts(), (QStringList{"File not found or invalid format",
                                                  "Only the first two pictures were loaded: 1 file was left out."}));
    }

    // The real program: a wrong command line never opens the window (the
    // run would not end by itself on the offscreen platform), says what is
    // wrong on standard error, and ends with status 2; Qt's own options are
    // still taken. Help and version print on standard output, status 0.
    void program_data()
    {
        // With withDisplay false, program() removes what could give the child a display. stderrHas
        // is a piece of the text for status 2, the whole text for status 1, and not looked at for
        // status 0.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withDisplay");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("stdoutHas");
        QTest::addColumn<QString>("stderrHas");

        // The offscreen platform lets the program start on a machine without a screen, and it
        // shows as well that Qt's options are taken beside Veltrin's own.
        const QStringList offscreen{"-platform", "offscreen"};
        QTest::newRow("unknown option") << offscreen + QStringList{"--frobnicate", "a.png"} << true << 2 << QString()
                                        << "Veltrin: Unknown option 'frobnicate'.";
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
        // The same three names would load two pictures in a window. Without a display no message
        // box can tell of the third, so the line becomes a usage error with status 2, which comes
        // before the missing display's status 1.
        QTest::newRow("three, no display")
            << QStringList{"a.png", "b.png", "c.png"} << false << 2 << QString() << "Veltrin: too many pictures (3)";
        // Without a display the window cannot open: one line says so, and
        // the status is 1, not Qt's abort.
        const QString noDisplay = QStringLiteral(
            "Veltrin: cannot open a window: there is no display (DISPLAY and WAYLAND_DISPLAY are not set)\n");
        QTest::newRow("no display") << QStringList() << false << 1 << QString() << noDisplay;
        QTest::newRow("a picture, no display") << QStringList{"a.png"} << false << 1 << QString() << noDisplay;
        QTest::newRow("--font, no display") << QStringList{"--font"} << false << 1 << QString() << noDisplay;
        QTest::newRow("xcb, no display")
            << QStringList{"-platform", "xcb", "a.png"} << false << 1 << QString()
            << "Veltrin: cannot open a window: there is no display for the platform 'xcb' given by -platform "
               "(DISPLAY is not set)\n";
#endif
        // Options are read before the display is opened: without one, a
        // wrong option is still a usage message and status 2, not Qt's
        // abort, also beside Qt's own options.
        QTest::newRow("unknown option, no display")
            << QStringList{"--bogus"} << false << 2 << QString() << "Veltrin: Unknown option 'bogus'.";
        // Qt's options are set aside first: "fusion" is not taken for a picture and "--reverse"
        // not for an unknown option, so the error speaks of x.
        QTest::newRow("unknown option after Qt's, no display")
            << QStringList{"-style", "fusion", "--reverse", "-x", "a.png"} << false << 2 << QString()
            << "Veltrin: Unknown option 'x'.";
        QTest::newRow("empty name, no display") << QStringList{"a.png", ""} << false << 2 << QString() << "empty";
        QTest::newRow("help") << offscreen + QStringList{"--help"} << true << 0 << "Usage: Veltrin [LEFT [RIGHT]]"
                              << QString();
        QTest::newRow("help, no display")
            << QStringList{"--help"} << false << 0 << "Usage: Veltrin [LEFT [RIGHT]]" << QString();
        // The version as GNU programs give it: version, copyright, licence.
        QTest::newRow("version, no display") << QStringList{"--version"} << false << 0
                                             << "Veltrin 1.0.0.1\n"
                                                "Copyright (C) 2026 Veltrin authors\n"
                                                "License MIT: <https://opensource.org/license/mit>.\n"
                                                "This is free software: you are free to change and redistribute it.\n"
                                                "There is NO WARRANTY, to the extent permitted by law.\n"
                                             << QString();
    }

    // Runs the built program as a process of its own, because exit status, the two output streams
    // and the order of reading options and opening the display cannot be seen by calling its
    // functions.
    void program()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withDisplay);
        QFETCH(int, status);
        QFETCH(QString, stdoutHas);
        QFETCH(QString, stderrHas);

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A platform set for the tests themselves would pass to the child. With offscreen, for
        // instance, the rows without a display would find one and open a window.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // The child's home and configuration folders lie in the temporary folder, which keeps it
        // away from the settings of whoever runs the tests.
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral(".config")));
        if (!withDisplay) {
            // Each of these variables is enough for a display, as the rows of hasDisplay_data
            // show, so all of them have to go, and the runtime folder must be one without a
            // wayland-0.
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_SOCKET"));
            // A runtime folder without a compositor's socket in it.
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        }
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(VELTRIN_BIN), arguments);
        QVERIFY(process.waitForStarted());
        // A program that opened its window stays in its event loop, so running out of the 20
        // seconds is the sign of it. It is killed and waited for before QFAIL returns, as the
        // QProcess must not be destroyed with its child still running.
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            QFAIL("the program did not end by itself: it opened its window");
        }
        QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        QString err = QString::fromLocal8Bit(process.readAllStandardError());
#ifdef Q_OS_WIN
        // Text written to the standard streams ends its lines with CR LF.
        out.remove(u'\r');
        err.remove(u'\r');
#endif
        // Checked before the exit code, which has no meaning after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        if (!stdoutHas.isEmpty())
            QVERIFY2(out.contains(stdoutHas), qPrintable(out));
        // A usage error prints its reason and the pointer to --help on standard error. Standard
        // output has to stay empty, so that a script reading it does not take an error for a
        // result.
        if (status == 2) {
            QVERIFY2(err.contains(stderrHas), qPrintable(err));
            QVERIFY2(err.contains(QStringLiteral("Try 'Veltrin --help'")), qPrintable(err));
            QVERIFY(out.isEmpty());
        } else if (status == CVeltrinApp::kNoDisplayStatus) {
            QCOMPARE(err, stderrHas);  // the one line, and nothing of Qt's
            QVERIFY(out.isEmpty());
        } else {
            // Only lines of the program's own are ruled out here; a warning that Qt or the
            // platform writes to standard error does not fail the row.
            QVERIFY2(!err.contains(QStringLiteral("Veltrin:")), qPrintable(err));
        }
    }

    // The pictures named on the command line go through the same steps as
    // Load with the same file: the same messages in the same order, the
    // same previews and glyph images, the same remembered path. Relative
    // names are taken from the current folder.
    // The program decodes them while its window starts (BackgroundLoads)
    // and takes them in once the window is up: the same again.
    void sameAsLoad_data()
    {
        QTest::addColumn<QStringList>("names");
        // Chooses whether the pictures are decoded by a BackgroundLoads started before the window
        // or are handed over as mere names; the results must not differ.
        QTest::addColumn<bool>("decodedAhead");

        // A null or damaged result on one side must not disturb the other, so the list mixes good
        // and bad files, and it has one file for both sides, where two loads of the same path are
        // under way together.
        const QList<std::pair<const char*, QStringList>> rows{
            {"left, resized", {"big 32x64.png"}},
            {"left exact, right resized", {"exact.bmp", "big 32x64.png"}},
            {"left missing, right exact", {"missing.png", "exact.bmp"}},
            {"left damaged", {"damaged.png"}},
            {"a folder", {"."}},
            {"the same file twice", {"big 32x64.png", "big 32x64.png"}},
        };
        for (const auto& [name, names] : rows) {
            QTest::newRow(name) << names << false;
            // The text qPrintable points to lives until the end of this statement, which is enough
            // because newRow copies the name.
            QTest::newRow(qPrintable(QStringLiteral("%1, decoded while starting").arg(QLatin1String(name))))
                << names << true;
        }
    }

    void sameAsLoad()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, decodedAhead);
        const QString folder = m_dir.filePath(QStringLiteral("pictures"));
        QVERIFY(QDir().mkpath(folder));
        const QImage big = BlockPicture(32, 64, Colours(4));
        const QImage exact = BlockPicture(16, 32, Colours(2));
        QVERIFY(WriteFile(folder + "/big 32x64.png", Encode(big, "png")));
        QVERIFY(WriteFile(folder + "/exact.bmp", Bmp(exact, 1)));
        // The first 60 bytes hold the PNG signature and header chunk (8 + 25 = 33 bytes) and break
        // off soon after, so the file begins like a picture but cannot be decoded whole.
        QVERIFY(WriteFile(folder + "/damaged.png", Encode(big, "png").left(60)));

        // The current folder belongs to the whole process. It is changed so that the relative
        // names resolve in the pictures folder, and set back once the command line's result is
        // taken.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder));
        // Declared outside the block, whose end destroys the dialog and the scripted answers, so
        // that the Load commands below start from a fresh window and an empty list of messages.
        LoadResult fromCommandLine;
        {
            // Started before the window is made, as the program starts it.
            std::optional<BackgroundLoads> decoded;
            // Left empty for the plain rows, which then pass a null pointer below. Being declared
            // before the dialog, the object also outlives it.
            if (decodedAhead)
                decoded.emplace(CVeltrinApp::CommandLinePicturePaths(names));
            CVeltrinDlg dlg;
            QVERIFY(dlg.Create());
            ScriptedAskUser ask;
            CVeltrinApp::LoadCommandLinePictures(dlg, names, {}, decoded ? &*decoded : nullptr);
            // The names are already known, so no file dialog may have been asked for; an extra one
            // would not show in the comparison of messages.
            QCOMPARE(ask.dialogs.size(), 0);
            fromCommandLine = ResultOf(dlg, ask);
        }
        QVERIFY(QDir::setCurrent(before));

        LoadResult fromLoad;
        {
            CVeltrinDlg dlg;
            QVERIFY(dlg.Create());
            ScriptedAskUser ask;
            // The sides are loaded in the order of the names, left first, or the order of the
            // messages and the remembered path could not be compared. The answer for each file
            // dialog is queued just before its command; cleaning matters for the row ".", where
            // "pictures/." becomes "pictures".
            for (int i = 0; i < names.size(); ++i) {
                // A file dialog returns a clean full path.
                ask.QueueFileAnswer(QDir::cleanPath(QDir(folder).absoluteFilePath(names[i])));
                if (i == 0)
                    dlg.OnLoadLeftImage();
                else
                    dlg.OnLoadRightImage();
            }
            fromLoad = ResultOf(dlg, ask);
        }

        // Each entry holds the message and its informative text, so this also compares the file
        // names and reasons given for failures, and the order of the messages.
        QCOMPARE(fromCommandLine.messages, fromLoad.messages);
        QCOMPARE(fromCommandLine.lastPath, fromLoad.lastPath);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(fixtures::SamePixels(fromCommandLine.preview[i], fromLoad.preview[i]));
            QCOMPARE(fromCommandLine.imageNull[i], fromLoad.imageNull[i]);
        }

        // And what Load gives is what these files hold.
        if (names == QStringList{"big 32x64.png", "big 32x64.png"}) {
            // Two equal entries: the second load of the same file reports its resizing again and
            // is not skipped as already done.
            QCOMPARE(fromCommandLine.messages, QStringList(2, kResized + QStringLiteral(" | ")));
            QVERIFY(fixtures::SamePixels(fromCommandLine.preview[0], ExpectedGlyph(big)));
            QVERIFY(fixtures::SamePixels(fromCommandLine.preview[1], ExpectedGlyph(big)));
        }
        if (names == QStringList{"big 32x64.png"}) {
            QCOMPARE(fromCommandLine.messages, QStringList{kResized + QStringLiteral(" | ")});
            QVERIFY(fixtures::SamePixels(fromCommandLine.preview[0], ExpectedGlyph(big)));
            // No second name was given, so the right side still shows its built-in framed letter.
            QCOMPARE(fixtures::RowsOf(fromCommandLine.preview[1]), fixtures::kFramedR);
        }
        if (names == QStringList{"exact.bmp", "big 32x64.png"}) {
            QVERIFY(fixtures::SamePixels(fromCommandLine.preview[0], ExpectedGlyph(exact)));
            QVERIFY(fixtures::SamePixels(fromCommandLine.preview[1], ExpectedGlyph(big)));
            // The right picture is loaded last, so its path is the one remembered, and in full
            // although the command line gave it relative to the current folder.
            QCOMPARE(fromCommandLine.lastPath, QDir(folder).absoluteFilePath(names.last()));
        }
        if (names.first() == QStringLiteral("missing.png")) {
            // The missing file on the left gives the one message; the right picture is exactly
            // 16x32 and loads without any.
            QCOMPARE(fromCommandLine.messages.size(), 1);
            const QString& message = fromCommandLine.messages.first();
            QVERIFY(message.startsWith(QStringLiteral("File not found or invalid format | ")));
            // The informative text names the file by its full path.
            QVERIFY2(message.contains(
                         QDir::toNativeSeparators(QDir(folder).absoluteFilePath(QStringLiteral("missing.png")))),
                     qPrintable(message));
            // A failed load leaves the side as it was, with the built-in letter, and the right
            // picture is loaded all the same.
            QCOMPARE(fixtures::RowsOf(fromCommandLine.preview[0]), fixtures::kFramedL);
            QVERIFY(fixtures::SamePixels(fromCommandLine.preview[1], ExpectedGlyph(exact)));
        }
    }

    // No pictures: nothing is loaded and nothing is said.
    void noPictures()
    {
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        ScriptedAskUser ask;
        // Called without the last two arguments, it has no left-out files to report and no
        // pictures decoded ahead.
        CVeltrinApp::LoadCommandLinePictures(dlg, {});
        QVERIFY(ask.messages.isEmpty());
        QCOMPARE(fixtures::RowsOf(dlg.PreviewOf(Side::Left).GetBitmap()), fixtures::kFramedL);
        QCOMPARE(fixtures::RowsOf(dlg.PreviewOf(Side::Right).GetBitmap()), fixtures::kFramedR);
        // The path is remembered by a load, so a start without pictures must leave it empty.
        QVERIFY(dlg.LastPath().isEmpty());
    }

private:
    // Shared by all the tests and removed with its contents along with the test object. Tests that
    // write pictures make a subfolder of their own in it, so that their file names do not meet.
    QTemporaryDir m_dir;
};

// Provides main() with the application object that the dialogs need. The moc file is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
