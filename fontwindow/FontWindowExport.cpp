// The font window's data in other forms: Export Data writes the font in a
// form of DataForms or a template, as veltrin-data font --format does.
#include "fontwindow/FontWindow.h"

#include "chardata/DataName.h"
#include "files/AtomicFileWriter.h"
#include "files/FileName.h"
#include "font/FontDocument.h"
#include "ui/AskUser.h"
#include "ui/CWaitCursor.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The extension a file of the form is proposed with.
QString SuffixOf(const ExportDataDialog::Choice& choice)
{
    if (choice.formName == QLatin1String("c"))
        return QStringLiteral("h");
    if (choice.formName == QLatin1String("asm"))
        return QStringLiteral("s");
    if (choice.formName == QLatin1String("bytes"))
        return QStringLiteral("bin");
    // An empty form name stands for a template, whose own extension is passed on: a template named
    // glyphs.inc proposes inc, one without an extension txt.
    if (choice.formName.isEmpty())
        return QFileInfo(choice.templatePath).suffix().isEmpty() ? QStringLiteral("txt")
                                                                 : QFileInfo(choice.templatePath).suffix();
    return QStringLiteral("txt");
}

}  // namespace

void FontWindow::OnExportData()
{
    const QString path = m_document->FilePath();
    const QString name = path.isEmpty() ? DataName::Fallback() : DataName::FromFileName(path);
    ExportDataDialog dialog(m_document->GetFont(), m_exportChoice, name, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ExportData(dialog.Chosen());
}

bool FontWindow::ExportData(const ExportDataDialog::Choice& choice)
{
    // Kept before the file dialog, so a cancelled or failed export still sets the form that
    // OnCopyAllDataText uses and the next export dialog starts from.
    m_exportChoice = choice;
    const QString suffix = SuffixOf(choice);
    FileDialogParams params;
    params.open = false;
    params.title = tr("Save Data As");
    params.defaultExt = suffix;
    const QString last = m_document->FilePath().isEmpty() ? m_lastPath : m_document->FilePath();
    if (!last.isEmpty()) {
        const QFileInfo info(last);
        // Only the last extension is replaced: big.font.txt exported in the c form is proposed as
        // big.font.h, in the same folder.
        params.initialName = QDir(info.path()).filePath(info.completeBaseName() + QLatin1Char('.') + suffix);
    }
    params.overwritePrompt = true;
    params.filter = tr("Data (*.%1)|*.%1|All Files (*.*)|*.*||").arg(suffix);
    const std::optional<QString> target = AskUser::Current().FileDialog(this, params);
    if (!target)
        return false;
    QString reason;
    // The lambda ends the wait cursor before Exclaim reports a failure. The writer goes with it,
    // so its reason is copied out to a string that outlives it.
    const bool written = [&] {
        CWaitCursor wait;
        AtomicFileWriter file(*target);
        if (!file.Open()) {
            reason = file.OpenFailureReason();
            return false;
        }
        file.write(choice.Write(m_document->GetFont()));
        // The export counts as written only once Commit succeeds; a failure here is reported like
        // one at Open, and the caller gets false.
        if (!file.Commit()) {
            reason = file.errorString();
            return false;
        }
        return true;
    }();
    if (!written) {
        Exclaim(tr("Could not export the data."),
                QStringLiteral("%1: %2").arg(FileName::Shown(QDir::toNativeSeparators(*target)), reason));
        return false;
    }
    return true;
}
