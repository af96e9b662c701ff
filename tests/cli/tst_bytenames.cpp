// veltrin-data with file names that are not UTF-8: every mode reads and
// writes exactly the files its arguments name by their bytes, under a UTF-8
// locale and under the C locale, and a name echoed in an error shows its
// control characters and undecodable bytes escaped, on one line.
//
// QProcess takes its arguments as QString and encodes them as UTF-8, which
// would change these names: the program is started here with posix_spawn
// and its arguments as bytes.

#include "tests/support/FontFixtures.h"
#include "tests/support/FolderEntries.h"

#include <QTemporaryDir>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace {

struct Run {
    bool finished = false;
    int status = -1;
    QByteArray out;
    QByteArray err;
};

QByteArray ContentOf(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return QByteArray();
    QByteArray data;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        data.append(buffer, n);
    ::close(fd);
    return data;
}

bool Create(const QByteArray& path, const QByteArray& content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && ok;
}

bool Exists(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0;
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

}  // namespace

class TestByteNames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { ::nftw(m_folder.constData(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }
    void init();

    void everyModeReachesTheNamedFiles_data();
    void everyModeReachesTheNamedFiles();
    void errorLineShowsTheNameEscaped_data();
    void errorLineShowsTheNameEscaped();

private:
    // Runs veltrin-data in the work folder with the arguments as bytes and
    // LANG set to lang.
    Run Data(const QList<QByteArray>& args, const QByteArray& lang);

    QTemporaryDir m_dir;
    QByteArray m_folder;
    QByteArray m_work;  // a fresh folder for each case
    int m_case = 0;
};

void TestByteNames::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_folder = QFile::encodeName(m_dir.path());
}

void TestByteNames::init()
{
    m_work = m_folder + "/case" + QByteArray::number(++m_case);
    QVERIFY(::mkdir(m_work.constData(), 0755) == 0);
}

Run TestByteNames::Data(const QList<QByteArray>& args, const QByteArray& lang)
{
    Run result;
    const QByteArray outFile = m_work + "/.stdout", errFile = m_work + "/.stderr";
    std::vector<QByteArray> envStore;
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("LANG=") && !entry.startsWith("LC_ALL=") && !entry.startsWith("LC_CTYPE="))
            envStore.push_back(entry);
    }
    envStore.push_back("LANG=" + lang);
    envStore.push_back("LC_ALL=" + lang);
    std::vector<char*> env;
    for (QByteArray& e : envStore)
        env.push_back(e.data());
    env.push_back(nullptr);

    QList<QByteArray> argStore{QByteArray(VELTRIN_DATA_BINARY)};
    argStore += args;
    std::vector<char*> argv;
    for (QByteArray& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, m_work.constData());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    QElapsedTimer clock;
    clock.start();
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (clock.elapsed() > 60000) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return result;
        }
        QTest::qSleep(5);
    }
    result.finished = WIFEXITED(status);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ContentOf(outFile);
    result.err = ContentOf(errFile);
    ::unlink(outFile.constData());
    ::unlink(errFile.constData());
    return result;
}

void TestByteNames::everyModeReachesTheNamedFiles_data()
{
    QTest::addColumn<QByteArray>("lang");
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8");
    QTest::newRow("C") << QByteArray("C");
}

void TestByteNames::everyModeReachesTheNamedFiles()
{
    QFETCH(QByteArray, lang);
    // Names as an old archive or another system leaves them: Latin-1 bytes,
    // bytes that start no UTF-8 sequence, and a name that differs from
    // another only in such a byte.
    const QByteArray text = "pair\xe9.txt", left = "left\xe9.png", right = "right\xff\xfe.png";

    // pair: the built-in pair's text, written to -o.
    Run run = Data({"-o", text}, lang);
    QVERIFY2(run.finished && run.status == 0, run.err.constData());
    const QByteArray builtIn = ContentOf(m_work + '/' + text);
    QVERIFY(builtIn.contains("LONG %"));

    // unpack --left/--right, then pair reads those pictures back.
    run = Data({"unpack", text, "--left", left, "--right", right}, lang);
    QVERIFY2(run.finished && run.status == 0, run.err.constData());
    QVERIFY(Exists(m_work + '/' + left));
    QVERIFY(Exists(m_work + '/' + right));
    run = Data({"pair", left, right, "-o", "again\xe9.txt"}, lang);
    QVERIFY2(run.finished && run.status == 0, run.err.constData());
    QCOMPARE(ContentOf(m_work + "/again\xe9.txt"), builtIn);

    // unpack --sheet and sheet.
    run = Data({"unpack", text, "--sheet", "sheet\xe9.png"}, lang);
    QVERIFY2(run.finished && run.status == 0, run.err.constData());
    run = Data({"sheet", "sheet\xe9.png", "-o", "sheet\xe8.txt"}, lang);
    QVERIFY2(run.finished && run.status == 0, run.err.constData());
    QCOMPARE(ContentOf(m_work + "/sheet\xe8.txt"), builtIn);

    // font, into an existing text (--into) and as a sheet.
    QVERIFY(Create(m_work + "/font\xe9.bdf", fontfixtures::Bdf()));
    run = Data({"font", "font\xe9.bdf", "--chars", "65", "--into", text, "-o", "font\xe9.txt"}, lang);
    QVERIFY2(run.finished && run.status == 0, run.err.constData());
    const QByteArray fontText = ContentOf(m_work + "/font\xe9.txt");
    QVERIFY(fontText.contains("LONG %"));
    QVERIFY(fontText != builtIn);
    QVERIFY2(run.err.contains("font\\xe9.bdf"), run.err.constData());
    run = Data({"font", "font\xe9.bdf", "--chars", "65", "--sheet", "font\xe9.png"}, lang);
    QVERIFY2(run.finished && run.status == 0, run.err.constData());
    QVERIFY(Exists(m_work + "/font\xe9.png"));

    // preview and show.
    run = Data({"preview", "font\xe9.txt", "--text", "A", "-o", "preview\xe9.png"}, lang);
    QVERIFY2(run.finished && run.status == 0, run.err.constData());
    QVERIFY(ContentOf(m_work + "/preview\xe9.png").startsWith("\x89PNG"));
    run = Data({"show", text, "-o", "show\xe9.txt"}, lang);
    QVERIFY2(run.finished && run.status == 0, run.err.constData());
    QVERIFY(ContentOf(m_work + "/show\xe9.txt").contains('#'));

    // diff of two texts named so, with --picture.
    run = Data({"diff", text, "font\xe9.txt", "--picture", "diff\xe9.png"}, lang);
    QVERIFY2(run.finished && run.status == 1, run.err.constData());
    QVERIFY(Exists(m_work + "/diff\xe9.png"));

    // A template for --format named so gives what the same template gives
    // under a plain name.
    const QByteArray form = "[long]\n{{value:HEX:8}}\n";
    QVERIFY(Create(m_work + "/form\xe9.txt", form));
    QVERIFY(Create(m_work + "/form.txt", form));
    run = Data({"--format", "form\xe9.txt", "-o", "formed\xe9.txt"}, lang);
    QVERIFY2(run.finished && run.status == 0, run.err.constData());
    run = Data({"--format", "form.txt", "-o", "formed.txt"}, lang);
    QVERIFY2(run.finished && run.status == 0, run.err.constData());
    QCOMPARE(ContentOf(m_work + "/formed\xe9.txt"), ContentOf(m_work + "/formed.txt"));
    QCOMPARE(ContentOf(m_work + "/formed.txt").count('\n'), 32);

    // Nothing was written under another name: every file is one named
    // above, none with U+FFFD (EF BF BD) in its name.
    for (const QByteArray& name : FolderEntries(m_work))
        QVERIFY2(!name.contains("\xef\xbf\xbd"), name.toHex().constData());
}

void TestByteNames::errorLineShowsTheNameEscaped_data()
{
    QTest::addColumn<QList<QByteArray>>("args");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("pair, a missing picture") << QList<QByteArray>{"no\n\x1b[2Jsuch\xe9.png", "x.png"}
                                             << QByteArray("veltrin-data: no\\n\\x1b[2Jsuch\\xe9.png: no such file\n");
    QTest::newRow("show, a missing text") << QList<QByteArray>{"show", "a\rb\x9b"
                                                                       "c\xff.txt"}
                                          << QByteArray("veltrin-data: a\\rb\\x9bc\\xff.txt: no such file\n");
    QTest::newRow("unpack, an output with a C1 control")
        << QList<QByteArray>{"unpack", "missing.txt", "--left", "l\xc2\x9b.png", "--right", "r.png"}
        << QByteArray("veltrin-data: missing.txt: no such file\n");
    QTest::newRow("pair, an output of no picture type")
        << QList<QByteArray>{"unpack", "t.txt", "--left", "l\x1b.xyz", "--right", "r.png"}
        << QByteArray("veltrin-data: l\\x1b.xyz: no picture type for this extension");
}

void TestByteNames::errorLineShowsTheNameEscaped()
{
    QFETCH(QList<QByteArray>, args);
    QFETCH(QByteArray, line);
    const Run run = Data(args, "C.UTF-8");
    QVERIFY(run.finished);
    QVERIFY(run.status != 0);
    QVERIFY2(run.err.startsWith(line), run.err.constData());
    // One line, with no control character but its end.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.endsWith('\n'));
    for (const char c : run.err.chopped(1))
        QVERIFY2(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, run.err.toHex().constData());
}

QTEST_GUILESS_MAIN(TestByteNames)
#include "tst_bytenames.moc"
