#include "ui/QtAskUser.h"

#include <QFileDialog>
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

void QtAskUser::MessageBox(QWidget* owner, const QString& text, const QString& caption, Icon icon)
{
    QMessageBox box(icon == Icon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon, caption, text,
                    QMessageBox::Ok, owner);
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

std::optional<QString> QtAskUser::FileDialog(QWidget* owner, const FileDialogParams& params)
{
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
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        return std::nullopt;
    return files.first();
}
