// Seeded random model test of the character editor's mouse rules: long
// runs of presses, releases and moves with any buttons held, anywhere in
// and around the grid. After each event the glyph must equal the model:
// only the pixel under a release of the left (black) or right (white)
// button, or under a move whose held button asks for a colour the pixel
// does not have, changes. Among the events come Clear All, Set All, Ctrl+Z,
// Ctrl+Shift+Z and Ctrl+Y, also in the middle of a drag: the model keeps the
// history of steps (a stroke from the first press to the last release that
// changed something, Clear All, Set All) and where undo has taken it.

#include "glyph/CImage.h"
#include "editor/CQuenbyEdit.h"
#include "res/resource.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QtTest>

#include <QPushButton>

#include <array>
#include <optional>
#include <vector>

namespace {

constexpr COLORREF kModelBlack = 0x000000;
constexpr COLORREF kModelWhite = 0xFFFFFF;

using Model = std::array<COLORREF, 16 * 32>;

Model Snapshot(const CImage& image)
{
    Model m{};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            m[std::size_t(y * 16 + x)] = image.GetPixel(x, y);
    return m;
}

QString Describe(const Model& want, const Model& got)
{
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i] != got[i])
            return QStringLiteral("pixel %1,%2: want %3, got %4")
                .arg(i % 16)
                .arg(i / 16)
                .arg(want[i], 6, 16, QLatin1Char('0'))
                .arg(got[i], 6, 16, QLatin1Char('0'));
    }
    return QString();
}

// The pixel under a point of the editor, from the painted grid: each
// square is 5 pixels with a 1-pixel gap after it, the first square of the
// grid at (10, 10), and column 0 (row 0) reaching 5 pixels left of (above)
// the grid. These are where each column's and row's area begins.
constexpr int kColumnStarts[16] = {5, 16, 22, 28, 34, 40, 46, 52, 58, 64, 70, 76, 82, 88, 94, 100};
constexpr int kColumnsEnd = 105;
constexpr int kRowStarts[32] = {5,   16,  22,  28,  34,  40,  46,  52,  58,  64,  70,  76,  82,  88,  94,  100,
                                106, 112, 118, 124, 130, 136, 142, 148, 154, 160, 166, 172, 178, 184, 190, 196};
constexpr int kRowsEnd = 201;

template <std::size_t N> int AreaOf(const int (&starts)[N], int end, int v)
{
    if (v < starts[0] || v > end)
        return -1;
    int i = 0;
    while (i + 1 < int(N) && starts[i + 1] <= v)
        ++i;
    return i;
}

std::optional<QPoint> PixelUnder(QPoint p)
{
    const int column = AreaOf(kColumnStarts, kColumnsEnd, p.x());
    const int row = AreaOf(kRowStarts, kRowsEnd, p.y());
    if (column < 0 || row < 0)
        return std::nullopt;
    return QPoint(column, row);
}

}  // namespace

class TestEditorModel : public QObject {
    Q_OBJECT

private slots:
    void randomMouseSequences_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 42u, 2024u, 90210u})
            QTest::addRow("seed %u", seed) << seed;
    }

    void randomMouseSequences()
    {
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);

        // A glyph of black, white and near colours, as a loaded picture has.
        CImage image;
        QImage start(16, 32, QImage::Format_RGB32);
        const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(254, 255, 255), qRgb(1, 0, 0),
                                qRgb(128, 64, 200)};
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x)
                start.setPixel(x, y, colours[rng.bounded(5)]);
        image.Attach(start);

        CQuenbyEdit editor;
        editor.m_pImage = &image;
        QVERIFY(editor.Create());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        Model model = Snapshot(image);
        Qt::MouseButtons held = Qt::NoButton;
        // The history of steps and the place undo has taken the glyph to.
        std::vector<Model> states{model};
        std::size_t at = 0;
        std::optional<Model> strokeStart;
        const auto push = [&] {
            states.resize(at + 1);
            states.push_back(model);
            ++at;
        };
        const auto endStroke = [&] {
            if (strokeStart && *strokeStart != model)
                push();
            strokeStart.reset();
        };
        auto* clearAll = qobject_cast<QPushButton*>(editor.GetDlgItem(IDC_CLEAR_ALL));
        auto* setAll = qobject_cast<QPushButton*>(editor.GetDlgItem(IDC_SET_ALL));
        QVERIFY(clearAll && setAll);
        int undos = 0, redos = 0;
        for (int step = 0; step < 4000; ++step) {
            if (rng.bounded(16) == 0) {
                // A command: undo, redo either way, or (no button held)
                // Clear All or Set All.
                const int command = rng.bounded(held == Qt::NoButton ? 5 : 3);
                if (command <= 2) {
                    const bool undo = command == 0;
                    const bool drag = strokeStart.has_value();
                    endStroke();
                    if (undo && at > 0) {
                        model = states[--at];
                        ++undos;
                    } else if (!undo && at + 1 < states.size()) {
                        model = states[++at];
                        ++redos;
                    }
                    if (drag)
                        strokeStart = model;
                    if (command == 0)
                        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
                    else if (command == 1)
                        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                    else
                        QTest::keyClick(&editor, Qt::Key_Y, Qt::ControlModifier);
                } else {
                    model.fill(command == 3 ? kModelWhite : kModelBlack);
                    if (model != states[at])
                        push();
                    (command == 3 ? clearAll : setAll)->click();
                }
                const Model got = Snapshot(image);
                if (got != model)
                    QFAIL(qPrintable(
                        QStringLiteral("step %1 (command %2): %3").arg(step).arg(command).arg(Describe(model, got))));
                continue;
            }
            // Points mostly on and around the grid, some far off it.
            const QPoint p = rng.bounded(10) == 0 ? QPoint(rng.bounded(-50, 400), rng.bounded(-50, 400))
                                                  : QPoint(rng.bounded(0, 112), rng.bounded(0, 208));
            const int kind = rng.bounded(3);
            const Qt::MouseButton button = rng.bounded(2) ? Qt::LeftButton : Qt::RightButton;
            QEvent::Type type = QEvent::MouseMove;
            Qt::MouseButton changed = Qt::NoButton;
            if (kind == 0 && !(held & button)) {
                type = QEvent::MouseButtonPress;
                changed = button;
                if (held == Qt::NoButton)
                    strokeStart = model;
                held |= button;
            } else if (kind == 1 && (held & button)) {
                type = QEvent::MouseButtonRelease;
                changed = button;
                held &= ~Qt::MouseButtons(button);
            }

            // What the rules say happens.
            const std::optional<QPoint> hit = PixelUnder(p);
            if (hit) {
                COLORREF& pixel = model[std::size_t(hit->y() * 16 + hit->x())];
                if (type == QEvent::MouseButtonRelease)
                    pixel = changed == Qt::LeftButton ? kModelBlack : kModelWhite;
                else if (type == QEvent::MouseMove && (held & Qt::LeftButton))
                    pixel = kModelBlack;
                else if (type == QEvent::MouseMove && (held & Qt::RightButton))
                    pixel = kModelWhite;
            }

            QMouseEvent event(type, QPointF(p), QPointF(editor.mapToGlobal(p)), changed, held, Qt::NoModifier);
            QApplication::sendEvent(&editor, &event);

            const Model got = Snapshot(image);
            if (got != model)
                QFAIL(qPrintable(QStringLiteral("step %1 (%2 at %3,%4, held %5): %6")
                                     .arg(step)
                                     .arg(int(type))
                                     .arg(p.x())
                                     .arg(p.y())
                                     .arg(int(held))
                                     .arg(Describe(model, got))));
            if (type == QEvent::MouseButtonRelease && held == Qt::NoButton)
                endStroke();
        }
        // The runs do reach back and forth through the history.
        QVERIFY2(undos > 10 && redos > 5, qPrintable(QStringLiteral("%1 undos, %2 redos").arg(undos).arg(redos)));
        editor.EndDialog(2);
    }
};

QTEST_MAIN(TestEditorModel)
#include "tst_editormodel.moc"
