#include "ui/QtAskUser.h"

#include "files/FileName.h"
#include "picture/PictureCodecs.h"
#include "picture/core/PictureCodec.h"
#include "ui/CheckedFileDialog.h"
#ifdef Q_OS_WIN
#include "ui/WindowsDialogFont.h"

#include <QFontDatabase>
#endif

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTreeView>

#include <algorithm>

namespace {

QtAskUser g_real;
AskUser* g_current = nullptr;

// On Windows a message box's face is the system's message font, which Qt
// takes as the application's; where that face is not installed (a bare Wine
// prefix) the box takes the dialogs' face instead of GDI's first.
void UseInstalledFace(QWidget& box)
{
#ifdef Q_OS_WIN
    QFont font = box.font();
    const QString family = WindowsDialogFontFamily();
    if (!QFontDatabase::hasFamily(font.family()) && !family.isEmpty()) {
        font.setFamily(family);
        box.setFont(font);
    }
#else
    Q_UNUSED(box);
#endif
}

}  // namespace

AskUser& AskUser::Current()
{
    return g_current ? *g_current : g_real;
}

AskUser* AskUser::Replace(AskUser* seam)
{
    AskUser* previous = g_current ? g_current : &g_real;
    g_current = seam == &g_real ? nullptr : seam;
    return previous;
}

AskUser::SaveAnswer QtAskUser::AskSaveChanges(QWidget* owner, const QString& text, const QString& caption,
                                              const QString& informative)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    owner);
    box.setTextFormat(Qt::PlainText);
    UseInstalledFace(box);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    if (!informative.isEmpty())
        box.setInformativeText(informative);
    switch (box.exec()) {
    case QMessageBox::Save: return SaveAnswer::Save;
    case QMessageBox::Discard: return SaveAnswer::Discard;
    default: return SaveAnswer::Cancel;
    }
}

void QtAskUser::AddCopyKey(QMessageBox& box, const QString& caption, const QString& text, const QString& informative)
{
    // Ctrl+C copies the box's words, as Qt's message boxes do on Windows
    // only: a file name and reason can be pasted into a search or a report.
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box, [caption, text, informative] {
        QStringList lines{caption, text};
        if (!informative.isEmpty())
            lines << informative;
        QGuiApplication::clipboard()->setText(lines.join(u'\n') + u'\n');
    });
}

int QtAskUser::Choose(QWidget* owner, const QString& text, const QString& caption, const QStringList& buttons,
                      const QString& informative)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    if (!informative.isEmpty()) {
        box.setInformativeText(informative);
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    QList<QPushButton*> pushed;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // The last button answers Escape and the close box: Qt places it
        // where a platform puts Cancel.
        const QMessageBox::ButtonRole role = i + 1 == buttons.size() && buttons.size() > 1 ? QMessageBox::RejectRole
                                             : i == 0                                      ? QMessageBox::AcceptRole
                                                                                           : QMessageBox::ActionRole;
        pushed.append(box.addButton(buttons[i], role));
    }
    if (pushed.isEmpty())
        return -1;
    box.setDefaultButton(pushed.first());
    box.setEscapeButton(pushed.last());
    AddCopyKey(box, caption, text, informative);
    box.exec();
    const qsizetype chosen = pushed.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return chosen < 0 ? int(pushed.size() - 1) : int(chosen);
}

void QtAskUser::MessageBox(QWidget* owner, const QString& text, const QString& caption, Icon icon,
                           const QString& informative)
{
    QMessageBox box(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, caption, text,
                    QMessageBox::Ok, owner);
    SetUpMessageBox(box);
    if (!informative.isEmpty()) {
        box.setInformativeText(informative);
        // Qt 6.4 shows the informative text in a label of its own that
        // setTextFormat does not reach.
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    AddCopyKey(box, caption, text, informative);
    box.exec();
}

void QtAskUser::SetUpMessageBox(QMessageBox& box)
{
    // A box of fixed size asks for a title and a close box only, so that a
    // frame drawn by the program itself offers no minimise or maximise.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowCloseButtonHint);
    // Both texts are plain: a file name is never read as markup.
    box.setTextFormat(Qt::PlainText);
    UseInstalledFace(box);
}

void QtAskUser::PrepareMessageBox(QWidget* owner)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("-"), QMessageBox::Ok, owner);
    SetUpMessageBox(box);
    box.ensurePolished();
    box.adjustSize();
}

QStringList QtAskUser::ConvertFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        if (desc.isEmpty())
            break;
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (!pattern.isEmpty())
                patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        // An entry without patterns ends the filter, as "||" does.
        if (patterns.isEmpty())
            break;
        // Qt reads the patterns from the last parentheses, separated by
        // spaces: a description that names its patterns in its own style,
        // "Pictures (*.bmp;*.jpg;*.png)", has them replaced, not repeated.
        desc = desc.trimmed();
        if (desc.endsWith(u')')) {
            const qsizetype open = desc.lastIndexOf(u'(');
            if (open > 0)
                desc = desc.left(open).trimmed();
        }
        out << QStringLiteral("%1 (%2)").arg(desc, patterns.join(u' '));
    }
    return out;
}

void QtAskUser::KeepFileDialogStateUnstored()
{
    // Qt's file dialog reads its folder history, sidebar and column layout
    // from the user's "QtProject" settings when it is made and writes them
    // back, unasked, when it is destroyed (~/.config/QtProject.conf); no
    // option of the dialog stops that. Veltrin stores nothing, so the
    // user-scope settings of this process are pointed at a place where no
    // file can exist: reading finds nothing there and writing fails
    // quietly. The program itself keeps no settings.
    static const bool done = [] {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
        return true;
    }();
    (void)done;
}

void QtAskUser::FitColumns(QFileDialog& dialog)
{
    // Qt sizes the detail view's columns for short American dates and
    // types; the dates it shows are the locale's (for example "28 Dec 2000
    // 23:58:58"), its types are the content's ("Windows BMP image"), and
    // both are cut off, as are its sizes. The Size, Type and Date Modified
    // columns are widened to the texts they show, and the dialog by as much.
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree || tree->header()->count() < 4)
        return;
    QHeaderView* header = tree->header();
    const QFontMetrics metrics(tree->font());
    // Room for the cell's margins and the header's sort arrow.
    const int pad = metrics.averageCharWidth() * 3;
    const QString date =
        QLocale::system().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
    // The type column shows the file's type by its content ("Windows BMP
    // image", "plain text document"): room for those of the pictures a
    // load reads and of text, the file most often picked by mistake.
    int typeWidth = metrics.horizontalAdvance(
        QCoreApplication::translate("QAbstractFileIconProvider", "%1 File").arg(QStringLiteral("jpeg")));
    const QMimeDatabase types;
    QStringList names;
    for (const PictureCodec* codec : PictureCodecs::All())
        names << codec->MimeTypes();
    names << QStringLiteral("text/plain") << QStringLiteral("application/octet-stream")
          << QStringLiteral("inode/directory");
    for (const QString& name : names)
        typeWidth = std::max(typeWidth, metrics.horizontalAdvance(types.mimeTypeForName(name).comment()));
    // The Size column shows the locale's data sizes ("1,023 bytes",
    // "1,023.98 KiB"): room for the longest of each unit.
    int sizeWidth = 0;
    for (const qint64 bytes : {qint64(1023), qint64(1023) * 1024 + 1000, (qint64(1023) << 20) + 1000000,
                               (qint64(1023) << 30) + 1000000000, (qint64(1023) << 40) + 1000000000000})
        sizeWidth = std::max(sizeWidth, metrics.horizontalAdvance(QLocale::system().formattedDataSize(bytes)));
    const int before = header->length();
    header->resizeSection(1, std::max(header->sectionSize(1), sizeWidth + pad));
    header->resizeSection(2, std::max(header->sectionSize(2), typeWidth + pad));
    header->resizeSection(3, std::max(header->sectionSize(3), metrics.horizontalAdvance(date) + pad));
    QSize size = dialog.size();
    size.rwidth() += std::max(0, header->length() - before);
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size());
    dialog.resize(size);
    // Where the screen is too narrow for that, the Name column gives up the
    // rest (names are elided in the middle; the other columns stay whole),
    // down to room for a dozen characters.
    if (QLayout* layout = dialog.layout())
        layout->activate();
    const int overflow = header->length() - tree->viewport()->width();
    if (overflow > 0)
        header->resizeSection(0, std::max(metrics.averageCharWidth() * 12, header->sectionSize(0) - overflow));
}

std::optional<QString> QtAskUser::FileDialog(QWidget* owner, const FileDialogParams& params)
{
    KeepFileDialogStateUnstored();
    CheckedFileDialog dialog(owner, params.canSave);
    dialog.setAcceptMode(params.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (!params.title.isEmpty())
        dialog.setWindowTitle(params.title);
    // A typed name of a missing file is returned as it is, also on open.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !params.overwritePrompt);
    // Patterns match names regardless of case; Qt's own dialog does that,
    // where a platform dialog might not.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const QStringList filters = ConvertFilter(params.filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    if (!params.defaultExt.isEmpty())
        dialog.setDefaultSuffix(params.defaultExt);
    if (!params.initialName.isEmpty())
        dialog.selectFile(params.initialName);
    FitColumns(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    // Qt's dialog lists a byte of a name that is not UTF-8 as U+FFFD: the
    // chosen entry's own name is found by its folder's listing.
    return FileName::Resolved(files.first());
}
