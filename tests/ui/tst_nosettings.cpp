// Veltrin stores nothing: after the real file dialogs have been opened,
// confirmed and cancelled, and a message box shown, no file has appeared
// under the home or configuration folders. Qt's file dialog on its own
// writes its folder history to $XDG_CONFIG_HOME/QtProject.conf when it is
// destroyed. The test makes its own empty HOME and XDG_CONFIG_HOME before
// the application starts, since Qt reads them once.

#include "tests/support/ModalRun.h"
#include "ui/QtAskUser.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QTemporaryDir* g_home = nullptr;

// Every file and folder below dir, relative to it.
QStringList Everything(const QString& dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    out.sort();
    return out;
}

void TypeAndAccept(QWidget* w, const QString& name)
{
    auto* dialog = qobject_cast<QFileDialog*>(w);
    if (!dialog) {
        w->close();
        return;
    }
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(name);
    static_cast<QDialog*>(dialog)->accept();
}

}  // namespace

class TestNoSettings : public QObject {
    Q_OBJECT

private slots:
    void dialogsStoreNothing()
    {
        QVERIFY(g_home && g_home->isValid());
        QCOMPARE(qEnvironmentVariable("XDG_CONFIG_HOME"), g_home->filePath(QStringLiteral(".config")));
        QTemporaryDir pictures;
        QVERIFY(pictures.isValid());
        const QString picture = pictures.filePath(QStringLiteral("glyph.png"));
        QVERIFY(QFile(picture).open(QIODevice::WriteOnly));

        QtAskUser ask;
        FileDialogParams open;
        open.open = true;
        open.initialName = picture;
        open.filter = QStringLiteral("Pictures (*.png)|*.png|All Files (*.*)|*.*||");
        {
            // Confirmed: the folder enters the dialog's history.
            ModalRun script({[&](QWidget* w) { TypeAndAccept(w, QStringLiteral("glyph.png")); }});
            QCOMPARE(ask.FileDialog(nullptr, open), std::optional<QString>(picture));
            QVERIFY(script.Done());
        }
        FileDialogParams save;
        save.open = false;
        save.defaultExt = QStringLiteral("bmp");
        save.initialName = pictures.filePath(QStringLiteral("saved.bmp"));
        save.filter = QStringLiteral("Windows Bitmap (*.bmp)|*.bmp||");
        {
            ModalRun script({[](QWidget* w) { w->close(); }});
            QCOMPARE(ask.FileDialog(nullptr, save), std::nullopt);
            QVERIFY(script.Done());
        }
        {
            ModalRun script({[](QWidget* w) { w->close(); }});
            ask.MessageBox(nullptr, QStringLiteral("Could not save the image."), QStringLiteral("Veltrin"),
                           AskUser::Icon::Exclamation, QStringLiteral("saved.gif: no encoder"));
            QVERIFY(script.Done());
        }
        QCoreApplication::processEvents();
        QCOMPARE(Everything(g_home->path()), QStringList());
        QCOMPARE(Everything(pictures.path()), QStringList{QStringLiteral("glyph.png")});
    }
};

int main(int argc, char** argv)
{
    // A fresh, empty home; caches (fonts) go elsewhere, as they are no
    // settings.
    QTemporaryDir home;
    QTemporaryDir cache;
    g_home = &home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral(".local/share"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QApplication app(argc, argv);
    TestNoSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nosettings.moc"
