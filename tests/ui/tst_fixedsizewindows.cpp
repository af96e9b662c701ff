// A window of a fixed size is never left maximised or full screen: when a
// title bar drawn by the client (Qt's own decorations on a Wayland
// compositor without server-side ones), a key or the program asks for
// either state, the window is asked back to its normal state and ends at
// its own size, where it was, with its limits as before. A window that can
// be resized is maximised as asked. On the offscreen platform, which takes
// every state it is asked for, as a compositor that grants the request
// does (tests/e2e/weston_buttons_e2e.sh clicks the real buttons on weston).

#include "res/resource.h"
#include "ui/CDialog.h"
#include "ui/FixedSizeWindows.h"

#include <QMessageBox>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Ask = std::function<void(QWidget*)>;

// What a title bar's maximise button does (the window's own states, as Qt's
// client-side decorations set them), and the other ways in.
const Ask kAskMaximised = [](QWidget* w) {
    w->windowHandle()->setWindowStates(w->windowHandle()->windowStates() ^ Qt::WindowMaximized);
};
const Ask kAskFullScreen = [](QWidget* w) {
    w->windowHandle()->setWindowStates(w->windowHandle()->windowStates() | Qt::WindowFullScreen);
};
const Ask kShowMaximised = [](QWidget* w) { w->showMaximized(); };
const Ask kShowFullScreen = [](QWidget* w) { w->showFullScreen(); };
const Ask kAskBoth = [](QWidget* w) { w->windowHandle()->setWindowStates(Qt::WindowMaximized | Qt::WindowFullScreen); };

std::unique_ptr<QWidget> MakeWindow(const QString& kind)
{
    if (kind == QLatin1String("template dialog")) {
        auto dialog = std::make_unique<CDialog>(IDD_ABOUTBOX);
        dialog->setModal(false);
        if (!dialog->Create())
            return nullptr;
        return dialog;
    }
    if (kind == QLatin1String("message box")) {
        auto box = std::make_unique<QMessageBox>(QMessageBox::Information, QStringLiteral("Veltrin"),
                                                 QStringLiteral("A message of some length."), QMessageBox::Ok);
        box->setModal(false);
        return box;
    }
    return nullptr;
}

}  // namespace

Q_DECLARE_METATYPE(Ask)

class TestFixedSizeWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_guard = std::make_unique<FixedSizeWindows>(); }
    void cleanupTestCase() { m_guard.reset(); }

    void fixedWindowStaysNormal_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Ask>("ask");
        for (const char* kind : {"template dialog", "message box"}) {
            QTest::addRow("%s, title bar's maximise", kind) << QString::fromLatin1(kind) << kAskMaximised;
            QTest::addRow("%s, full screen", kind) << QString::fromLatin1(kind) << kAskFullScreen;
            QTest::addRow("%s, showMaximized", kind) << QString::fromLatin1(kind) << kShowMaximised;
            QTest::addRow("%s, showFullScreen", kind) << QString::fromLatin1(kind) << kShowFullScreen;
            QTest::addRow("%s, both at once", kind) << QString::fromLatin1(kind) << kAskBoth;
        }
    }

    void fixedWindowStaysNormal()
    {
        QFETCH(QString, kind);
        QFETCH(Ask, ask);
        std::unique_ptr<QWidget> window = MakeWindow(kind);
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QSize fixed = window->size();
        QCOMPARE(window->minimumSize(), fixed);
        QCOMPARE(window->maximumSize(), fixed);
        const QRect before = window->geometry();

        ask(window.get());
        QTRY_COMPARE(window->windowHandle()->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen),
                     Qt::WindowStates());
        QTRY_COMPARE(window->maximumSize(), fixed);
        QCOMPARE(window->minimumSize(), fixed);
        QTRY_COMPARE(window->geometry(), before);
        QCOMPARE(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen), Qt::WindowStates());
        QVERIFY(window->isVisible());
        QVERIFY(m_guard->IsFixed(window.get()));

        // And again: the second request is treated as the first.
        ask(window.get());
        QTRY_COMPARE(window->windowHandle()->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen),
                     Qt::WindowStates());
        QTRY_COMPARE(window->geometry(), before);
        QCOMPARE(window->maximumSize(), fixed);
    }

    // A window that can be resized takes the maximised state as asked.
    void resizableWindowMaximises()
    {
        QWidget window;
        window.resize(200, 150);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!m_guard->IsFixed(&window));
        kAskMaximised(&window);
        QTRY_VERIFY(window.windowState() & Qt::WindowMaximized);
        QTRY_VERIFY(window.width() > 200 && window.height() > 150);
        QCOMPARE(window.windowHandle()->windowStates() & Qt::WindowMaximized, Qt::WindowMaximized);
        // It stays maximised: nothing asks it back.
        QTest::qWait(50);
        QVERIFY(window.windowState() & Qt::WindowMaximized);
    }

private:
    std::unique_ptr<FixedSizeWindows> m_guard;
};

QTEST_MAIN(TestFixedSizeWindows)
#include "tst_fixedsizewindows.moc"
