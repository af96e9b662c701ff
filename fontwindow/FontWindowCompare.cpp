// The font window's Compare With: the characters that differ from another
// font file, marked in the grid, counted in the status bar and stepped
// through. A character one of the two fonts lacks differs, as
// veltrin-data diff counts it.
#include "fontwindow/FontWindow.h"

#include "files/FileName.h"
#include "fontwindow/FontGridView.h"
#include "font/FontDocument.h"
#include "font/FontFile.h"
#include "ui/AskUser.h"
#include "ui/CWaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

// Holds a second font in m_compareFont beside the document and derives m_differences, an ascending
// list of character codes, from the two. CompareWith loads that font and OnStopComparing empties
// it; both end in UpdateDifferences, which rebuilds the list and passes it on to the grid, the
// commands and the status bar. DifferenceStatus and StepToDifference only read the result, so the
// list has to be rebuilt before either is right about a changed font.
void FontWindow::OnCompareWith()
{
    FileDialogParams params;
    params.open = true;
    params.title = tr("Compare With");
    params.initialName = m_comparePath.isEmpty() ? m_lastPath : m_comparePath;
    params.filter = tr("Data Text (*.txt)|*.txt|All Files (*.*)|*.*||");
    const std::optional<QString> path = AskUser::Current().FileDialog(this, params);
    if (path)
        CompareWith(*path);
}

bool FontWindow::CompareWith(const QString& path)
{
    // Loaded into a local font, so that a file that fails to open leaves the comparison already
    // running as it was.
    Font font;
    QString reason;
    const bool opened = [&] {
        CWaitCursor wait;
        return FontFile::Open(path, font, reason);
    }();
    if (!opened) {
        Exclaim(tr("File not found or invalid format"),
                QStringLiteral("%1: %2").arg(FileName::Shown(QDir::toNativeSeparators(path)), reason));
        return false;
    }
    m_comparePath = FileName::Absolute(path);
    m_compareFont = std::move(font);
    UpdateDifferences();
    return true;
}

void FontWindow::OnStopComparing()
{
    m_comparePath.clear();
    m_compareFont = Font();
    UpdateDifferences();
}

void FontWindow::UpdateDifferences()
{
    m_differences.clear();
    const int ours = m_document->CharacterCount();
    std::vector<bool> marks;
    if (IsComparing()) {
        const int theirs = m_compareFont.CharacterCount();
        marks.assign(std::size_t(ours), false);
        // Runs to the longer font's end: with 256 characters here and 258 there, 256 and 257 join
        // the list but get no mark, as marks has one entry for each character of this font.
        for (int c = 0; c < std::max(ours, theirs); ++c) {
            // The range tests come first, so that Glyph is not asked for a character its font
            // lacks.
            if (c < ours && c < theirs && m_document->Glyph(c) == m_compareFont.Glyph(c))
                continue;
            m_differences.push_back(c);
            if (c < ours)
                marks[std::size_t(c)] = true;
        }
    }
    // Without a comparison marks is still empty here.
    m_grid->SetDifferences(std::move(marks));
    for (const char* name : {"nextDifference", "previousDifference", "stopComparing"})
        if (QAction* action = Command(QString::fromLatin1(name)))
            action->setEnabled(IsComparing());
    UpdateStatus();
}

QString FontWindow::DifferenceStatus() const
{
    if (!IsComparing())
        return {};
    const QString name = FileName::Shown(QFileInfo(m_comparePath).fileName());
    const int count = int(m_differences.size());
    QString text = count == 0   ? tr("; the same as %1").arg(name)
                   : count == 1 ? tr("; 1 character differs from %1").arg(name)
                                : tr("; %1 characters differ from %2").arg(count).arg(name);
    const int ours = m_document->CharacterCount(), theirs = m_compareFont.CharacterCount();
    if (ours != theirs)
        text += tr(" (it has %1 characters, this font %2)").arg(theirs).arg(ours);
    return text;
}

void FontWindow::OnNextDifference()
{
    StepToDifference(1);
}

void FontWindow::OnPreviousDifference()
{
    StepToDifference(-1);
}

// The next or previous marked character from the current one, going round
// at the font's end; nothing to step to is a beep.
void FontWindow::StepToDifference(int direction)
{
    const int ours = m_document->CharacterCount();
    std::vector<int> here;
    // Characters that only the other font has are counted in the status but have no cell to step
    // to; if they are the only differences, this beeps.
    for (int c : m_differences)
        if (c < ours)
            here.push_back(c);
    if (here.empty()) {
        QApplication::beep();
        return;
    }
    const int current = m_grid->Current();
    int target;
    if (direction > 0) {
        // With 3, 10 and 20 marked, 10 or 12 steps on to 20, and 20 goes round to 3.
        const auto next = std::upper_bound(here.begin(), here.end(), current);
        target = next == here.end() ? here.front() : *next;
    } else {
        // lower_bound finds the current character itself if it is marked, so the one before it is
        // taken: from 10 to 3, and from 3 round to 20.
        const auto previous = std::lower_bound(here.begin(), here.end(), current);
        target = previous == here.begin() ? here.back() : *(previous - 1);
    }
    m_grid->SetCurrent(target);
}
