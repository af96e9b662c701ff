#include "ui/QtAskUser.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QMessageBox>

namespace {

QtAskUser g_real;
AskUser* g_current = nullptr;

} // namespace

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

void QtAskUser::MessageBox(QWidget* owner, const QString& text, const QString& caption, Icon icon,
                           const QString& informative)
{
    QMessageBox box(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, caption, text,
                    QMessageBox::Ok, owner);
    // Both texts are plain: a file name is never read as markup. The format
    // reaches the informative label only once it exists.
    if (!informative.isEmpty())
        box.setInformativeText(informative);
    box.setTextFormat(Qt::PlainText);
    box.exec();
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

QSize QtAskUser::FileDialogSize(const QFontMetrics& metrics, const QSize& hint, const QSize& available)
{
    // Room for the detail view's four columns (a long name, its size, type
    // and date) beside the sidebar, in the dialog's own font; never more
    // than the screen offers, never less than Qt's own hint.
    QSize size(metrics.averageCharWidth() * 120, metrics.height() * 30);
    size = size.expandedTo(hint);
    if (available.isValid())
        size = size.boundedTo(available);
    return size;
}

std::optional<QString> QtAskUser::FileDialog(QWidget* owner, const FileDialogParams& params)
{
    KeepFileDialogStateUnstored();
    QFileDialog dialog(owner);
    dialog.setAcceptMode(params.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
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
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    dialog.resize(FileDialogSize(dialog.fontMetrics(), dialog.sizeHint(),
                                 screen ? screen->availableGeometry().size() * 9 / 10 : QSize()));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}
