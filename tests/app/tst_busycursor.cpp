// The wait cursor of the main window's Load and Save: it shows while a
// picture is read, decoded and resampled, and is gone before any message
// appears and once the command ends, on every path (good, resized, missing,
// damaged, failed save). The cursor class itself restores the cursor that
// was there before, also when the work throws.

#include "app/CVeltrinDlg.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/ScriptedAskUser.h"
#include "ui/CWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace picturebytes;

namespace {

// The shape of the cursor the application shows over its windows now, or
// ArrowCursor when none is set.
Qt::CursorShape Shown()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

// Notes the cursor at each message, as the user would see it over the box.
class CursorAtMessage : public ScriptedAskUser {
public:
    void MessageBox(QWidget* owner, const QString& text, const QString& caption, Icon icon,
                    const QString& informative = QString()) override
    {
        shapes.append(Shown());
        ScriptedAskUser::MessageBox(owner, text, caption, icon, informative);
    }
    QList<Qt::CursorShape> shapes;
};

}  // namespace

class TestBusyCursor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void cleanup()
    {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void waitCursorScope()
    {
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        {
            CWaitCursor wait;
            QCOMPARE(Shown(), Qt::WaitCursor);
            {
                CWaitCursor inner;
                QCOMPARE(Shown(), Qt::WaitCursor);
            }
            QCOMPARE(Shown(), Qt::WaitCursor);
        }
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        // A cursor set by someone else comes back, also after an exception.
        QGuiApplication::setOverrideCursor(Qt::CrossCursor);
        try {
            CWaitCursor wait;
            QCOMPARE(Shown(), Qt::WaitCursor);
            throw std::runtime_error("failed work");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(Shown(), Qt::CrossCursor);
        QGuiApplication::restoreOverrideCursor();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // Every way a load can go: while its message shows and after it, no
    // wait cursor.
    void loadPaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("messageCount");

        const QImage exact = BlockPicture(16, 32, Colours(2));
        const QImage big = BlockPicture(64, 128, Colours(4));
        QTest::newRow("exact") << "exact.bmp" << Bmp(exact, 1) << 0;
        QTest::newRow("resized") << "big.png" << Encode(big, "png") << 1;
        QTest::newRow("damaged") << "damaged.png" << Encode(big, "png").left(80) << 1;
        QTest::newRow("not a picture") << "text.png" << QByteArray("no picture here\n") << 1;
        QTest::newRow("missing") << "missing.png" << QByteArray() << 1;
    }

    void loadPaths()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, messageCount);
        const QString path = m_dir.filePath(name);
        if (!bytes.isEmpty())
            QVERIFY(WriteFile(path, bytes));

        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        CursorAtMessage ask;
        ask.QueueFileAnswer(path);
        dlg.OnLoadLeftImage();
        QCOMPARE(ask.messages.size(), messageCount);
        for (Qt::CursorShape shape : ask.shapes)
            QCOMPARE(shape, Qt::ArrowCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // A large picture: the wait cursor is up while it is decoded and
    // resampled. The load blocks the event loop, so a second thread looks;
    // it only asks whether an override cursor exists, never touches it.
    void shownDuringLargeLoad()
    {
        QImage picture(4096, 4096, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = qRgb((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (y * 3) & 0xFF);
        }
        const QString path = m_dir.filePath(QStringLiteral("large.png"));
        QVERIFY(WriteFile(path, Encode(picture, "png")));

        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        CursorAtMessage ask;
        ask.QueueFileAnswer(path);

        std::atomic<bool> stop{false};
        std::atomic<bool> seen{false};
        std::thread watcher([&] {
            while (!stop.load()) {
                if (QGuiApplication::overrideCursor() != nullptr)
                    seen.store(true);
                std::this_thread::yield();
            }
        });
        dlg.OnLoadLeftImage();
        stop.store(true);
        watcher.join();

        QVERIFY2(seen.load(), "no override cursor was seen while the large picture loaded");
        QCOMPARE(ask.MessageTexts(), QStringList{QStringLiteral("Image resized to 16x32 pixels")});
        QCOMPARE(ask.shapes, QList<Qt::CursorShape>{Qt::ArrowCursor});
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // Saves, written or failed: no wait cursor is left behind.
    void savePaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("written") << "saved.bmp";
        QTest::newRow("into a missing folder") << "no such folder/saved.bmp";
        QTest::newRow("no writer for the type") << "saved.unknowntype";
    }

    void savePaths()
    {
        QFETCH(QString, name);
        CVeltrinDlg dlg;
        QVERIFY(dlg.Create());
        CursorAtMessage ask;
        ask.QueueFileAnswer(m_dir.filePath(name));
        dlg.OnSaveLeftImage();
        QCOMPARE(ask.dialogs.size(), 1);
        for (Qt::CursorShape shape : ask.shapes)
            QCOMPARE(shape, Qt::ArrowCursor);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        if (name == QStringLiteral("saved.bmp"))
            QVERIFY(QFile::exists(m_dir.filePath(name)));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestBusyCursor)
#include "tst_busycursor.moc"
