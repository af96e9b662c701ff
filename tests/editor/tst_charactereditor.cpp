// The character editor on the offscreen platform: mouse rules (press,
// release, drags with each button and both), Clear All and Set All, repaints
// only for accepted changes, the painted grid and actual-size view square
// for square, the ways the dialog ends, and the controls clear of the
// painted area.

#include "glyph/CImage.h"
#include "editor/CQuenbyEdit.h"
#include "editor/EditorLayout.h"
#include "editor/PixelGrid.h"
#include "tests/support/GlyphFixtures.h"
#include "tests/support/ModalRun.h"
#include "editor/HitTest.h"
#include "res/resource.h"
#include "tests/support/DialogFonts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace editor_geometry;

namespace {

// The values are COLORREFs, 0x00BBGGRR, so red is in the lowest byte. Grey and near-white stand
// for colours that are neither pure black nor pure white; near-white differs from white by one
// step of red, which catches code that tests for white only roughly.
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kNearWhite = 0xFFFFFE;  // blue 0xFF, green 0xFF, red 0xFE
constexpr COLORREF kRed = 0x0000FF;

// The centre of the square of glyph pixel (c, r), in client pixels.
QPoint Centre(int c, int r)
{
    // Squares are 5 pixels wide and 6 apart, starting at 10, so the centre is at 12 + 6c, 12 + 6r.
    // Centre(3, 4), for example, is (30, 36). Gestures aimed here stay clear of the gaps and of
    // rounding at the edges.
    return SquareOf(c, r).center();
}

QList<COLORREF> Pixels(const CImage& image)
{
    // Row by row, so pixel (x, y) is element y * 16 + x. The expected lists in the tests are
    // indexed by the same formula, and Describe turns an index back into coordinates with it.
    QList<COLORREF> p;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            p << image.GetPixel(x, y);
    return p;
}

QString Describe(const QList<COLORREF>& got, const QList<COLORREF>& want)
{
    // Lists each differing pixel as "(column,row): got not wanted", the colours as six hex digits
    // in COLORREF order. Index 151, for example, is column 151 % 16 = 7 and row 151 / 16 = 9. The
    // loop stops at the end of the shorter list, so a difference in length alone gives an empty
    // text.
    QStringList diffs;
    for (int i = 0; i < got.size() && i < want.size(); ++i) {
        if (got[i] != want[i])
            diffs << QStringLiteral("(%1,%2): %3 not %4")
                         .arg(i % 16)
                         .arg(i / 16)
                         .arg(got[i], 6, 16, QChar(u'0'))
                         .arg(want[i], 6, 16, QChar(u'0'));
    }
    return diffs.join(QStringLiteral("; "));
}

// A macro and not a function, so that a failure is reported at the caller's line and QVERIFY2
// returns from the test itself. Inside a lambda it leaves only the lambda. The image is read once,
// but want appears more than once in the expansion and should have no side effects.
#define COMPARE_PIXELS(image, want)                                                                                    \
    do {                                                                                                               \
        const QList<COLORREF> got_ = Pixels(image);                                                                    \
        QVERIFY2(got_ == (want), qPrintable(Describe(got_, (want))));                                                  \
    } while (0)

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The filter sits on this one widget, so paint events of its child controls are not counted.
    // Qt drops the filter when the counter is destroyed.
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;
    // The count once every pending repaint has been delivered.
    int Settled()
    {
        // An update request is posted and its paint event comes later from the event loop. Several
        // passes also pick up events that were posted while earlier ones were handled. Tests call
        // this before an action to get a steady starting count and again after it.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return count;
    }

protected:
    // Counts the event and returns false, which passes it on: the widget still paints, and grabs
    // and exposure behave as they would without the counter.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// A mouse event as the window system would deliver it to the editor.
void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    // Follows Qt's convention for the two button arguments: button is the one that caused the
    // event, NoButton for a move, and held is the state after it. A press therefore includes its
    // own button in held and a release leaves it out. sendEvent delivers before it returns and
    // goes to w whatever the position, so points outside the widget work too.
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// An editor shown (not modally) on a glyph image, with a paint counter.
struct Shown {
    // The order of the members matters. The counter is built on the editor's address, so the
    // editor comes before it, and destruction runs backwards: first the counter, then the editor,
    // and last the image the editor points to.
    CImage image;
    CQuenbyEdit editor;
    PaintCounter paints{&editor};

    explicit Shown(const QImage& glyph)
    {
        // The image is attached and handed to the editor before the window is created and shown,
        // so that the first paint already finds a glyph.
        image.Attach(glyph);
        editor.m_pImage = &image;
        editor.Create();
        editor.show();
    }
    // Tests wait for this before they take a paint count; otherwise the paint events of the
    // window's first appearance would be counted as if the test's action had caused them.
    bool Exposed() { return QTest::qWaitForWindowExposed(&editor); }
};

using fixtures::Solid;

QList<COLORREF> SolidPixels(COLORREF c)
{
    // 512 is 16 columns times 32 rows, the length Pixels returns.
    return QList<COLORREF>(512, c);
}

// A glyph mixing black, white and colours a loaded picture brings.
QImage Mixed()
{
    // The six colours go to (2,2), (3,5), (4,8), (5,11), (6,14) and (7,17). Besides the named
    // colours there are green and the two values one step from black and from white. They are
    // COLORREFs, so their bytes are taken apart and put together again in QImage's order.
    QImage i = fixtures::ImageFromRows(fixtures::kFramedR);
    const COLORREF colours[] = {kGrey, kNearWhite, kRed, 0x00FF00, 0x010101, 0xFEFEFE};
    for (int k = 0; k < 6; ++k) {
        const COLORREF c = colours[k];
        i.setPixel(2 + k, 2 + 3 * k, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    }
    return i;
}

using Points = QList<QPoint>;

}  // namespace

// Test data columns are stored in QVariants, which need a metatype for each column type. The macro
// has to stand at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Qt::MouseButton)
Q_DECLARE_METATYPE(Qt::MouseButtons)

class TestCharacterEditor : public QObject {
    Q_OBJECT

private slots:
    // ---- Press and release ------------------------------------------------

    void pressThenRelease_data()
    {
        // QtTest calls this before the test of the same name and then runs that test once for each
        // row. The colours are kept as int, which holds 24 bits without loss, and are turned back
        // into COLORREF after fetching.
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("start");  // colour of every pixel before
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("pixel");  // hit pixel, or (-1, -1)

        // Marks a row where no pixel is hit. The test looks only at the sign of x to tell this
        // case.
        const QPoint none(-1, -1);
        const Qt::MouseButton L = Qt::LeftButton, R = Qt::RightButton;
        QTest::newRow("left on a square") << L << int(kWhite) << Centre(3, 4) << QPoint(3, 4);
        QTest::newRow("right on a square") << R << int(kBlack) << Centre(3, 4) << QPoint(3, 4);
        QTest::newRow("left on a black square writes again") << L << int(kBlack) << Centre(5, 6) << QPoint(5, 6);
        QTest::newRow("right on a white square writes again") << R << int(kWhite) << Centre(5, 6) << QPoint(5, 6);
        // A gap belongs to the square before it. Here x is 27: square 2 covers 22 to 26, and (27 -
        // 10) / 6 is 2 in integer division. The next row checks the same downwards, with y = 57
        // below row 7.
        QTest::newRow("gap right of a square") << L << int(kWhite) << QPoint(15 + 6 * 2, 12 + 6 * 7) << QPoint(2, 7);
        QTest::newRow("gap below a square") << R << int(kBlack) << QPoint(12 + 6 * 2, 15 + 6 * 7) << QPoint(2, 7);
        // This row and those after it pin the edges of the area that hits a pixel: 5 to 105 across
        // and 5 to 201 down. The values agree with (x - 10) / 6 truncated towards zero: 5 gives 0
        // but 4 gives -1, and 105 gives 15 but 106 gives 16.
        QTest::newRow("x=5 left of the grid") << L << int(kWhite) << QPoint(5, Centre(0, 9).y()) << QPoint(0, 9);
        QTest::newRow("x=9 left of the grid") << R << int(kBlack) << QPoint(9, Centre(0, 9).y()) << QPoint(0, 9);
        QTest::newRow("x=4 changes nothing") << L << int(kWhite) << QPoint(4, Centre(0, 9).y()) << none;
        QTest::newRow("y=5 above the grid") << L << int(kWhite) << QPoint(Centre(8, 0).x(), 5) << QPoint(8, 0);
        QTest::newRow("y=4 changes nothing") << L << int(kWhite) << QPoint(Centre(8, 0).x(), 4) << none;
        QTest::newRow("x=105 column 15") << L << int(kWhite) << QPoint(105, Centre(0, 20).y()) << QPoint(15, 20);
        QTest::newRow("x=106 changes nothing") << L << int(kWhite) << QPoint(106, Centre(0, 20).y()) << none;
        QTest::newRow("y=201 row 31") << R << int(kBlack) << QPoint(Centre(11, 0).x(), 201) << QPoint(11, 31);
        QTest::newRow("y=202 changes nothing") << R << int(kBlack) << QPoint(Centre(11, 0).x(), 202) << none;
        // The point lies inside the actual-size view, which covers x 126 to 141 and y 30 to 61, so
        // the view must not react like the grid beside it.
        QTest::newRow("actual-size view is no grid") << L << int(kWhite) << QPoint(130, 40) << none;
    }

    void pressThenRelease()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, start);
        QFETCH(QPoint, point);
        QFETCH(QPoint, pixel);

        Shown s(Solid(COLORREF(start)));
        QVERIFY(s.Exposed());
        const int before = s.paints.Settled();

        // The press by itself must neither write nor repaint; a click takes effect at the release.
        // Checking between the two events tells this apart from an editor that writes at once.
        QTest::mousePress(&s.editor, button, {}, point);
        COMPARE_PIXELS(s.image, SolidPixels(COLORREF(start)));
        QCOMPARE(s.paints.Settled(), before);

        QTest::mouseRelease(&s.editor, button, {}, point);
        // The whole glyph is compared, not just the hit pixel, so a write to a wrong square shows
        // up as well. In the rows that write a pixel's own colour again this list equals the
        // start, and only the repaint count shows that the write took place.
        QList<COLORREF> want = SolidPixels(COLORREF(start));
        if (pixel.x() >= 0)
            want[pixel.y() * 16 + pixel.x()] = button == Qt::LeftButton ? kBlack : kWhite;
        COMPARE_PIXELS(s.image, want);
        // A release on a pixel repaints even when the colour stays.
        QCOMPARE(s.paints.Settled(), before + (pixel.x() >= 0 ? 1 : 0));
    }

    void releaseOutsideTheDialog()
    {
        // The press lands on the grid; the release comes (through Qt's
        // implicit grab) at points outside the client area.
        for (const QPoint outside :
             {QPoint(-1, 30), QPoint(-40, -40), QPoint(30, -3), QPoint(400, 30), QPoint(50, 2000)}) {
            // Each point gets a fresh editor, so a failure at one point cannot disturb the counts
            // or the pixels of the next.
            Shown s(Solid(kWhite));
            QVERIFY(s.Exposed());
            // Guards the test's own premise: if the dialog grew to hold one of these points, the
            // release would no longer be outside it.
            QVERIFY(!s.editor.rect().contains(outside));
            const int before = s.paints.Settled();
            QTest::mousePress(&s.editor, Qt::LeftButton, {}, Centre(1, 1));
            QTest::mouseRelease(&s.editor, Qt::LeftButton, {}, outside);
            // The right button is sent by hand with its own held state: set at the press, empty at
            // the release.
            Send(&s.editor, QEvent::MouseButtonPress, Centre(2, 2), Qt::RightButton, Qt::RightButton);
            Send(&s.editor, QEvent::MouseButtonRelease, outside, Qt::RightButton, Qt::NoButton);
            COMPARE_PIXELS(s.image, SolidPixels(kWhite));
            // The count matters most for the right button: clearing a pixel of a white glyph would
            // leave the pixels as they were, so only a repaint could give such a write away.
            QCOMPARE(s.paints.Settled(), before);
        }
    }

    // ---- Drags -------------------------------------------------------------

    void drags_data()
    {
        QTest::addColumn<Qt::MouseButtons>("held");
        QTest::addColumn<int>("start");
        QTest::addColumn<Points>("path");  // press at the first, move to the rest
        QTest::addColumn<Points>("changed");  // pixels that take the target colour
        QTest::addColumn<int>("target");

        const Qt::MouseButtons L = Qt::LeftButton, R = Qt::RightButton, LR = Qt::LeftButton | Qt::RightButton;
        Points row5, row5pixels;
        // The press point changes nothing; the moves after it do.
        for (int c = 0; c < 16; ++c) {
            // The path has all 16 squares but the expected pixels only columns 1 to 15, because
            // the first point is where the button goes down.
            row5 << Centre(c, 5);
            if (c > 0)
                row5pixels << QPoint(c, 5);
        }
        Points column9, column9pixels;
        for (int r = 0; r < 32; ++r) {
            column9 << Centre(9, r);
            if (r > 0)
                column9pixels << QPoint(9, r);
        }
        QTest::newRow("left sets a row") << L << int(kWhite) << row5 << row5pixels << int(kBlack);
        QTest::newRow("right clears a column") << R << int(kBlack) << column9 << column9pixels << int(kWhite);
        QTest::newRow("both buttons set") << LR << int(kWhite) << row5 << row5pixels << int(kBlack);
        // With both buttons held the left one decides. Over black it has nothing to set, and the
        // right button must not clear instead.
        QTest::newRow("both buttons over black do nothing") << LR << int(kBlack) << row5 << Points{} << int(kBlack);
        QTest::newRow("left over black does nothing") << L << int(kBlack) << column9 << Points{} << int(kBlack);
        QTest::newRow("right over white does nothing") << R << int(kWhite) << row5 << Points{} << int(kWhite);
        // Only (1,3) and (6,3) change. In between the pointer passes points left of the hit area
        // (x = 4), outside the window, just below the last row (y = 202) and over the actual-size
        // view. Columns 2 to 5 stay white, as coming back does not draw a line from where the
        // pointer left.
        QTest::newRow("left off the grid and back")
            << L << int(kWhite) << Points{Centre(0, 3),    Centre(1, 3),    QPoint(4, Centre(0, 3).y()),
                                          QPoint(-30, 40), QPoint(300, 30), QPoint(50, 202),
                                          QPoint(130, 40), Centre(6, 3)}
            << Points{QPoint(1, 3), QPoint(6, 3)} << int(kBlack);
        QTest::newRow("right off the grid and back")
            << R << int(kBlack) << Points{Centre(4, 30), QPoint(60, 220), QPoint(110, 100), Centre(4, 31)}
            << Points{QPoint(4, 31)} << int(kWhite);
        // The editor acts on the positions it is told of and does not join them: three moves from
        // corner to corner change three pixels. The start corner (0,0) is only pressed and stays
        // white.
        QTest::newRow("fast left drag leaves the pixels between")
            << L << int(kWhite) << Points{Centre(0, 0), Centre(15, 0), Centre(15, 31), Centre(0, 31)}
            << Points{QPoint(15, 0), QPoint(15, 31), QPoint(0, 31)} << int(kBlack);
        QTest::newRow("fast right drag leaves the pixels between")
            << R << int(kBlack) << Points{Centre(2, 2), Centre(12, 20)} << Points{QPoint(12, 20)} << int(kWhite);
        // Gaps count for the square before them during a drag too. (15,15) belongs to pixel (0,0),
        // where the press changes nothing; (21,21) gives (21 - 10) / 6 = 1 on both axes; (105,201)
        // is the last point that still hits, pixel (15,31).
        QTest::newRow("left drag through the gaps")
            << L << int(kWhite) << Points{QPoint(15, 15), QPoint(21, 21), QPoint(105, 201)}
            << Points{QPoint(1, 1), QPoint(15, 31)} << int(kBlack);
    }

    void drags()
    {
        QFETCH(Qt::MouseButtons, held);
        QFETCH(int, start);
        QFETCH(Points, path);
        QFETCH(Points, changed);
        QFETCH(int, target);

        Shown s(Solid(COLORREF(start)));
        QVERIFY(s.Exposed());
        const int before = s.paints.Settled();

        // Press (nothing changes at the press point), then move. A left-only
        // drag goes through QTest, which carries the held button into the
        // moves; other button sets are sent as the window system sends them.
        if (held == Qt::LeftButton) {
            QTest::mousePress(&s.editor, Qt::LeftButton, {}, path.first());
            for (qsizetype i = 1; i < path.size(); ++i) {
                QTest::mouseMove(&s.editor, path[i]);
                // Qt merges update requests that are still pending into one paint event. Letting
                // each repaint through before the next move is what makes the exact count below
                // possible; otherwise the 15 changes of a row might arrive as a single paint.
                s.paints.Settled();
            }
        } else {
            // Holds the buttons down so far. For both buttons the first press carries Left alone
            // and the second Left and Right together, as with a real mouse.
            Qt::MouseButtons down;
            for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
                if (held & b) {
                    down |= b;
                    Send(&s.editor, QEvent::MouseButtonPress, path.first(), b, down);
                }
            }
            for (qsizetype i = 1; i < path.size(); ++i) {
                Send(&s.editor, QEvent::MouseMove, path[i], Qt::NoButton, held);
                s.paints.Settled();
            }
        }
        QList<COLORREF> want = SolidPixels(COLORREF(start));
        // The expected list starts as the solid glyph and takes the target colour at the listed
        // pixels only. Rows with an empty list therefore demand an unchanged glyph and, further
        // down, no repaint at all.
        for (const QPoint p : changed)
            want[p.y() * 16 + p.x()] = COLORREF(target);
        COMPARE_PIXELS(s.image, want);
        // One repaint per pixel changed (the repaints are let through after
        // each move), none for a move that changes nothing.
        QCOMPARE(s.paints.Settled(), before + int(changed.size()));

        // Released outside the dialog: the drag's changes stay, nothing more.
        const QPoint outside(-20, -20);
        if (held == Qt::LeftButton) {
            QTest::mouseRelease(&s.editor, Qt::LeftButton, {}, outside);
        } else {
            Qt::MouseButtons down = held;
            for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
                if (held & b) {
                    // The button is taken out before its event is sent, since a release reports
                    // the buttons that are still held. With both held, the left release still
                    // carries Right and the right release carries none.
                    down &= ~Qt::MouseButtons(b);
                    Send(&s.editor, QEvent::MouseButtonRelease, outside, b, down);
                }
            }
        }
        COMPARE_PIXELS(s.image, want);
        QCOMPARE(s.paints.Settled(), before + int(changed.size()));
    }

    void movesWithoutButtonChangeNothing()
    {
        Shown s(Mixed());
        QVERIFY(s.Exposed());
        const QList<COLORREF> start = Pixels(s.image);
        const int before = s.paints.Settled();
        // The diagonal runs from (0,2) to (15,17) and crosses black or white squares as well as
        // the near-white pixel at (3,5), so a stray write of black or of white would show.
        for (int c = 0; c < 16; ++c)
            Send(&s.editor, QEvent::MouseMove, Centre(c, 2 + c), Qt::NoButton, Qt::NoButton);
        QTest::mouseMove(&s.editor, Centre(4, 4));
        COMPARE_PIXELS(s.image, start);
        QCOMPARE(s.paints.Settled(), before);
    }

    void handlersTakeTheFlags()
    {
        // The handlers themselves, as the message map calls them.
        CImage image;
        // The editor is neither created nor shown here; the handlers get by with the image alone.
        // Grey is the start colour because it differs from both colours the handlers write, so
        // every write is visible.
        image.Attach(Solid(kGrey));
        CQuenbyEdit editor;
        editor.m_pImage = &image;
        // No button in the flags: the move is ignored although it lies on a square.
        editor.OnMouseMove(0, Centre(0, 0));
        QCOMPARE(image.GetPixel(0, 0), kGrey);
        editor.OnMouseMove(MK_LBUTTON | MK_RBUTTON, Centre(1, 0));
        QCOMPARE(image.GetPixel(1, 0), kBlack);
        editor.OnMouseMove(MK_RBUTTON, Centre(2, 0));
        QCOMPARE(image.GetPixel(2, 0), kWhite);
        // Both held over black: the left button decides and nothing changes.
        editor.OnMouseMove(MK_LBUTTON | MK_RBUTTON, Centre(1, 0));
        QCOMPARE(image.GetPixel(1, 0), kBlack);
        // The up handlers do not look at the flags.
        editor.OnLButtonUp(MK_RBUTTON, Centre(3, 0));
        QCOMPARE(image.GetPixel(3, 0), kBlack);
        editor.OnRButtonUp(MK_LBUTTON, Centre(3, 0));
        QCOMPARE(image.GetPixel(3, 0), kWhite);
        // These points are one pixel outside the hit area on both axes. If positions were clamped
        // to the grid instead of refused, they would reach the corner pixels (0,0) and (15,31),
        // which are therefore checked below.
        editor.OnLButtonUp(0, QPoint(4, 4));
        editor.OnRButtonUp(0, QPoint(106, 202));
        QCOMPARE(image.GetPixel(0, 0), kGrey);
        QCOMPARE(image.GetPixel(15, 31), kGrey);
    }

    // ---- Colours from a loaded picture ----------------------------------

    void colouredPixels_data()
    {
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        // Three colours times six actions make 18 rows, named by the colour in hex without leading
        // zeros, such as "ff left drag" for red. The drags matter here because they skip pixels
        // that already have the target colour: a near-white pixel must still be cleared by a right
        // drag.
        for (const COLORREF c : {kGrey, kNearWhite, kRed}) {
            const QString name = QString::number(c, 16);
            QTest::addRow("%s left click", qPrintable(name)) << int(c) << "left click" << int(kBlack);
            QTest::addRow("%s right click", qPrintable(name)) << int(c) << "right click" << int(kWhite);
            QTest::addRow("%s left drag", qPrintable(name)) << int(c) << "left drag" << int(kBlack);
            QTest::addRow("%s right drag", qPrintable(name)) << int(c) << "right drag" << int(kWhite);
            QTest::addRow("%s Clear All", qPrintable(name)) << int(c) << "Clear All" << int(kWhite);
            QTest::addRow("%s Set All", qPrintable(name)) << int(c) << "Set All" << int(kBlack);
        }
    }

    void colouredPixels()
    {
        QFETCH(int, colour);
        QFETCH(QString, action);
        QFETCH(int, result);

        // Pixel (7, 9) has the colour; the rest of the glyph is black and
        // white, so a drag over the rest changes nothing else.
        QImage glyph = fixtures::ImageFromRows(fixtures::kFramedL);
        const COLORREF c = COLORREF(colour);
        // The row's colour is a COLORREF and QImage wants 0xRRGGBB, so the channels are passed one
        // by one. For red, 0x0000FF, setting the value directly would give blue.
        glyph.setPixel(7, 9, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        Shown s(glyph);
        QVERIFY(s.Exposed());
        const QList<COLORREF> start = Pixels(s.image);
        const QPoint at = Centre(7, 9);
        if (action == "left click") {
            QTest::mouseClick(&s.editor, Qt::LeftButton, {}, at);
        } else if (action == "right click") {
            QTest::mouseClick(&s.editor, Qt::RightButton, {}, at);
        } else if (action == "left drag") {
            // Starts on a black pixel of the frame, which stays as it is.
            QTest::mousePress(&s.editor, Qt::LeftButton, {}, Centre(0, 9));
            // One pixel off the centre is still inside the same 5 x 5 square, so this move acts on
            // the frame pixel where the drag began.
            QTest::mouseMove(&s.editor, Centre(0, 9) + QPoint(1, 1));
            QTest::mouseMove(&s.editor, at);
            // Released far from the grid, so that the colour at (7,9) can come only from the move
            // and not from the release, which would write as well.
            QTest::mouseRelease(&s.editor, Qt::LeftButton, {}, QPoint(300, 300));
        } else if (action == "right drag") {
            // Starts on a white pixel, which stays as it is.
            Send(&s.editor, QEvent::MouseButtonPress, Centre(9, 9), Qt::RightButton, Qt::RightButton);
            Send(&s.editor, QEvent::MouseMove, Centre(8, 9), Qt::NoButton, Qt::RightButton);
            Send(&s.editor, QEvent::MouseMove, at, Qt::NoButton, Qt::RightButton);
            Send(&s.editor, QEvent::MouseButtonRelease, QPoint(300, 300), Qt::RightButton, Qt::NoButton);
        } else {
            auto* b =
                qobject_cast<QPushButton*>(s.editor.GetDlgItem(action == "Clear All" ? IDC_CLEAR_ALL : IDC_SET_ALL));
            // The lookup or the cast gives null if the control is missing or is no push button;
            // the test then fails here instead of crashing at the click.
            QVERIFY(b);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QList<COLORREF> want = start;
        // The buttons overwrite the whole glyph, whatever it held. The mouse actions may change
        // just the coloured pixel, element 9 * 16 + 7 = 151.
        if (action == "Clear All" || action == "Set All")
            want = SolidPixels(COLORREF(result));
        else
            want[9 * 16 + 7] = COLORREF(result);
        COMPARE_PIXELS(s.image, want);
    }

    // ---- Clear All, Set All ----------------------------------------------

    void clearAllSetAll()
    {
        Shown s(Mixed());
        QVERIFY(s.Exposed());
        auto* clearAll = qobject_cast<QPushButton*>(s.editor.GetDlgItem(IDC_CLEAR_ALL));
        auto* setAll = qobject_cast<QPushButton*>(s.editor.GetDlgItem(IDC_SET_ALL));
        QVERIFY(clearAll && setAll);
        QCOMPARE(clearAll->text(), QStringLiteral("Clear All"));
        QCOMPARE(setAll->text(), QStringLiteral("Set All"));

        // Taken anew before each click that is checked for a repaint. The checks ask for at least
        // one more paint, not for an exact number as the mouse tests do.
        int before = s.paints.Settled();
        QTest::mouseClick(setAll, Qt::LeftButton);
        COMPARE_PIXELS(s.image, SolidPixels(kBlack));
        QVERIFY(s.paints.Settled() > before);
        // Again on an all-black glyph: written and repainted all the same.
        before = s.paints.Settled();
        QTest::mouseClick(setAll, Qt::LeftButton);
        QVERIFY(s.paints.Settled() > before);

        QTest::mouseClick(clearAll, Qt::LeftButton);
        COMPARE_PIXELS(s.image, SolidPixels(kWhite));
        // The squares follow at once.
        const QImage shot = s.editor.grab().toImage();
        // Looks at the centre of each of the 512 squares in the grabbed window, so that the
        // painting is checked and not only the image behind it. The mask removes the alpha byte.
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 16; ++c)
                QCOMPARE(shot.pixel(Centre(c, r)) & 0xFFFFFF, 0xFFFFFFu);
    }

    // ---- Undo and redo -----------------------------------------------------

    void undoRedo_data()
    {
        // A script of steps on the mixed glyph, and the pixels it ends with.
        // "drag": a left drag setting (3,27) (4,27) (5,27); "rdrag": a right
        // drag clearing (0,0) and (0,1) of the frame; "clear", "set": the
        // buttons, clicked (which gives them the focus); "return": Return
        // to the focused button; "z": Ctrl+Z, "Z": Ctrl+Shift+Z, "y":
        // Ctrl+Y.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("result");  // names a state of Expected()
        QTest::newRow("a stroke is undone whole") << "drag z"
                                                  << "start";
        QTest::newRow("Ctrl+Shift+Z redoes") << "drag z Z"
                                             << "drawn";
        QTest::newRow("Ctrl+Y redoes") << "drag z y"
                                       << "drawn";
        QTest::newRow("Clear All undone") << "drag clear z"
                                          << "drawn";
        QTest::newRow("Set All undone") << "drag set z"
                                        << "drawn";
        QTest::newRow("steps undone in turn") << "drag set z z"
                                              << "start";
        // Traced: clear makes the glyph white and leaves the focus on Clear All, drag sets three
        // pixels, Return clears again, and one undo restores the three pixels on white. It shows
        // that drawing with the mouse does not take the focus from the button.
        QTest::newRow("Return repeats Clear All, undo brings the drawing back") << "clear drag return z"
                                                                                << "cleared then drawn";
        // The second Set All changes no pixel and so adds nothing to the history. If it did, one
        // undo would leave the glyph black instead of going back to the start.
        QTest::newRow("a step that changes nothing is none") << "set set z"
                                                             << "start";
        // After the undo the drag could be redone, but the right drag is a new step and drops it,
        // so Ctrl+Y finds nothing.
        QTest::newRow("a new step drops the redo") << "drag z rdrag y"
                                                   << "start, right drag";
        QTest::newRow("nothing to undo") << "z z"
                                         << "start";
        QTest::newRow("nothing to redo") << "drag y Z"
                                         << "drawn";
        // The third undo has nothing left to take back and must not upset the position in the
        // history: one redo then brings back the first step, the left drag, and not the right one.
        QTest::newRow("undo past the first step, redo") << "drag rdrag z z z Z"
                                                        << "drawn";
        QTest::newRow("both strokes redone") << "drag rdrag z z Z y"
                                             << "drawn, right drag";
    }

    void undoRedo()
    {
        QFETCH(QString, script);
        QFETCH(QString, result);
        Shown s(Mixed());
        QVERIFY(s.Exposed());
        auto* clearAll = qobject_cast<QPushButton*>(s.editor.GetDlgItem(IDC_CLEAR_ALL));
        auto* setAll = qobject_cast<QPushButton*>(s.editor.GetDlgItem(IDC_SET_ALL));
        QVERIFY(clearAll && setAll);
        QWidget* e = &s.editor;
        for (const QString& step : script.split(u' ')) {
            if (step == "drag") {
                // The press square (2,27) stays as it is, the three moves set one pixel each, and
                // the release outside the client area adds none. All three pixels belong to one
                // step.
                QTest::mousePress(e, Qt::LeftButton, {}, Centre(2, 27));
                Send(e, QEvent::MouseMove, Centre(3, 27), Qt::NoButton, Qt::LeftButton);
                Send(e, QEvent::MouseMove, Centre(4, 27), Qt::NoButton, Qt::LeftButton);
                Send(e, QEvent::MouseMove, Centre(5, 27), Qt::NoButton, Qt::LeftButton);
                QTest::mouseRelease(e, Qt::LeftButton, {}, QPoint(400, 300));
            } else if (step == "rdrag") {
                // (2,2) is in client pixels and lies outside the hit area, so the press touches no
                // pixel. The move then clears (0,0) and the release clears (0,1): a stroke's last
                // pixel may come from the release and still belongs to the same step.
                QTest::mousePress(e, Qt::RightButton, {}, QPoint(2, 2));
                Send(e, QEvent::MouseMove, Centre(0, 0), Qt::NoButton, Qt::RightButton);
                QTest::mouseRelease(e, Qt::RightButton, {}, Centre(0, 1));
            } else if (step == "clear") {
                QTest::mouseClick(clearAll, Qt::LeftButton);
            } else if (step == "set") {
                QTest::mouseClick(setAll, Qt::LeftButton);
            } else if (step == "return") {
                // Return repeats a button only while that button has the focus, so a script must
                // click one before it uses this step.
                QVERIFY(QApplication::focusWidget() == clearAll || QApplication::focusWidget() == setAll);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else if (step == "z") {
                // The key goes to whatever has the focus, as a real one would, so the shortcuts
                // are also tried while a button holds it. Without a focused widget the editor
                // itself gets the key.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : e, Qt::Key_Z,
                                Qt::ControlModifier);
            } else if (step == "Z") {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : e, Qt::Key_Z,
                                Qt::ControlModifier | Qt::ShiftModifier);
            } else if (step == "y") {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : e, Qt::Key_Y,
                                Qt::ControlModifier);
            } else {
                // A misspelt step fails the row instead of being skipped.
                QFAIL(qPrintable(step));
            }
        }
        QVERIFY(s.editor.isVisible());  // no key ended the run

        // The states the scripts reach, written out by hand.
        QList<COLORREF> start;
        // Built from a second call of Mixed and not from the editor's image, which the script has
        // already changed by now.
        const QImage mixed = Mixed();
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x)
                start << (mixed.pixel(x, y) & 0xFFFFFF);
        // QImage is 0xRRGGBB, the pixels 0x00BBGGRR.
        for (COLORREF& c : start)
            c = RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
        // The list is passed by value, so each helper changes a copy and start stays intact. That
        // allows them to be nested, as for the state with both drags.
        const auto drawn = [](QList<COLORREF> p) {
            p[27 * 16 + 3] = p[27 * 16 + 4] = p[27 * 16 + 5] = kBlack;
            return p;
        };
        const auto rightDrag = [](QList<COLORREF> p) {
            p[0] = p[16] = kWhite;
            return p;
        };
        QList<COLORREF> want;
        if (result == "start")
            want = start;
        else if (result == "drawn")
            want = drawn(start);
        else if (result == "cleared then drawn")
            want = drawn(SolidPixels(kWhite));
        else if (result == "start, right drag")
            want = rightDrag(start);
        else if (result == "drawn, right drag")
            want = rightDrag(drawn(start));
        // An unknown state name leaves the list empty and is caught here, before its elements are
        // read below.
        QVERIFY(!want.isEmpty());
        COMPARE_PIXELS(s.image, want);
        // The squares show the undone state.
        const QImage shot = s.editor.grab().toImage();
        // A square is painted white only for exact white; any other colour shows black. The
        // comparison therefore asks on both sides just whether the pixel is white, which also
        // holds for the colours of the mixed glyph.
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 16; ++c)
                QCOMPARE((shot.pixel(Centre(c, r)) & 0xFFFFFF) == 0xFFFFFFu, want[r * 16 + c] == kWhite);
    }

    void undoWithinOneRun()
    {
        // A new run of the editor starts with no history, and a drag still
        // held when Ctrl+Z comes is undone as a step of its own.
        CImage image;
        // The image is declared outside both runs, so the second editor works on the pixels the
        // first one left. The history belongs to an editor's run and not to the image.
        image.Attach(Solid(kWhite));
        {
            CQuenbyEdit editor;
            editor.m_pImage = &image;
            // The lambda acts as the user while the dialog runs modally. Its last action is the
            // click that ends the run.
            ModalRun::Exec(editor, [&] {
                QTest::mouseClick(&editor, Qt::LeftButton, {}, Centre(1, 1));
                QVERIFY(editor.CanUndo());
                qobject_cast<QPushButton*>(editor.GetDlgItem(IDOK))->click();
            });
        }
        CQuenbyEdit editor;
        editor.m_pImage = &image;
        ModalRun::Exec(editor, [&] {
            // This editor is a new object on an image that has already been edited. Both
            // directions must be empty, so the Ctrl+Z below has to leave pixel (1,1) black.
            QVERIFY(!editor.CanUndo() && !editor.CanRedo());
            QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(image.GetPixel(1, 1), kBlack);  // the last run's edit stays
            // The button stays down from here on. The move sets (3,2), and Ctrl+Z in the middle of
            // the stroke has to close what has been drawn so far as one step and undo it.
            QTest::mousePress(&editor, Qt::LeftButton, {}, Centre(2, 2));
            Send(&editor, QEvent::MouseMove, Centre(3, 2), Qt::NoButton, Qt::LeftButton);
            QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(image.GetPixel(3, 2), kWhite);
            // The drag goes on after the undo: its rest is the next step.
            Send(&editor, QEvent::MouseMove, Centre(4, 2), Qt::NoButton, Qt::LeftButton);
            QTest::mouseRelease(&editor, Qt::LeftButton, {}, Centre(5, 2));
            QCOMPARE(image.GetPixel(4, 2), kBlack);
            QCOMPARE(image.GetPixel(5, 2), kBlack);
            // Takes back the move to (4,2) and the release on (5,2) together, as they are one
            // step. (3,2) was undone before and must not come back as a side effect.
            QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(image.GetPixel(4, 2), kWhite);
            QCOMPARE(image.GetPixel(5, 2), kWhite);
            QCOMPARE(image.GetPixel(3, 2), kWhite);
            // Redo takes back the undone rest; the first part, undone
            // before it was drawn, stays undone.
            QTest::keyClick(&editor, Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(image.GetPixel(5, 2), kBlack);
            QCOMPARE(image.GetPixel(3, 2), kWhite);
            // Ends the run; the edits are already in the image, and ending with Cancel makes no
            // difference to the checks above.
            qobject_cast<QPushButton*>(editor.GetDlgItem(IDCANCEL))->click();
        });
    }

    // ---- What is painted -------------------------------------------------

    void rendering_data()
    {
        QTest::addColumn<QImage>("glyph");
        QTest::newRow("framed L") << fixtures::ImageFromRows(fixtures::kFramedL);
        QTest::newRow("framed R") << fixtures::ImageFromRows(fixtures::kFramedR);
        // Each square differs from its neighbours to the right and below, so a grid painted one
        // column or row off, or with its axes swapped in size, cannot pass by chance.
        QStringList checker;
        for (int r = 0; r < 32; ++r) {
            QString row;
            for (int c = 0; c < 16; ++c)
                row += ((c + r) % 2) ? u'#' : u'.';
            checker << row;
        }
        QTest::newRow("checkerboard") << fixtures::ImageFromRows(checker);
        QTest::newRow("colours of a loaded picture") << Mixed();
        // Separates the two ways of painting: the grid shows grey squares as black, while the
        // actual-size view keeps them grey.
        QTest::newRow("all grey") << Solid(kGrey);
    }

    void rendering()
    {
        QFETCH(QImage, glyph);
        Shown s(glyph);
        QVERIFY(s.Exposed());
        const QImage shot = s.editor.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The checks below read as far as x = 142 beside the view and y = 204 beside the grid; a
        // window too small for the painted areas fails here first.
        QVERIFY(shot.width() >= 142 && shot.height() >= 202);
        const QRgb background = s.editor.palette().color(QPalette::Window).rgb() & 0xFFFFFF;
        // If the palette's window colour were pure white or black, a gap filled by mistake could
        // not be told from one left alone.
        QVERIFY(background != 0xFFFFFF && background != 0);  // gaps tell apart from squares

        auto at = [&](int x, int y) { return shot.pixel(x, y) & 0xFFFFFF; };
        // Where the squares are, as designed: 5 x 5 pixels, the first at
        // 10, 10, one every 6 pixels.
        const QList<int> lefts = {10, 16, 22, 28, 34, 40, 46, 52, 58, 64, 70, 76, 82, 88, 94, 100};
        const QList<int> tops = {10,  16,  22,  28,  34,  40,  46,  52,  58,  64,  70,  76,  82,  88,  94,  100,
                                 106, 112, 118, 124, 130, 136, 142, 148, 154, 160, 166, 172, 178, 184, 190, 196};
        for (int r = 0; r < 32; ++r) {
            for (int c = 0; c < 16; ++c) {
                // Only exact white counts as a clear pixel. 0xFEFEFE and near-white must appear as
                // black squares.
                const bool clear = (glyph.pixel(c, r) & 0xFFFFFF) == 0xFFFFFF;
                const QRgb square = clear ? 0xFFFFFF : 0x000000;
                const QRect sq(lefts[c], tops[r], 5, 5);
                // All 25 pixels of the square are tested, including its edges, so a square one
                // pixel too small or shifted is found.
                for (int y = sq.top(); y <= sq.bottom(); ++y)
                    for (int x = sq.left(); x <= sq.right(); ++x)
                        QVERIFY2(at(x, y) == square,
                                 qPrintable(QStringLiteral("square %1,%2 at %3,%4").arg(c).arg(r).arg(x).arg(y)));
                // The gap right of it and below it is left to the background.
                for (int k = 0; k <= 5; ++k) {
                    // Six steps for a square of five, so the corner where the two gaps meet is
                    // included. For the first square that is x = 15 with y 10 to 15, and y = 15
                    // with x 10 to 15.
                    QCOMPARE(at(sq.right() + 1, sq.top() + k), background);
                    QCOMPARE(at(sq.left() + k, sq.bottom() + 1), background);
                }
            }
        }
        // Nothing painted beside the grid.
        for (int y = 0; y < 205; ++y) {
            // The columns right beside the grid: the first square starts at 10 and the last ends
            // at 104. Column 105 still hits pixel column 15 but must not be painted.
            QCOMPARE(at(9, y), background);
            QCOMPARE(at(105, y), background);
        }
        for (int x = 0; x < 110; ++x)
            QCOMPARE(at(x, 9), background);
        // The actual-size view in the glyph's own colours.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 16; ++x)
                QCOMPARE(at(126 + x, 30 + y), glyph.pixel(x, y) & 0xFFFFFF);
        // One row more than the view at each end (it covers 30 to 61), on the columns just left
        // and right of it, so that a frame or a view one pixel too wide is noticed.
        for (int y = 29; y <= 62; ++y) {
            QCOMPARE(at(125, y), background);
            QCOMPARE(at(142, y), background);
        }
    }

    void repaintShowsEachChange()
    {
        Shown s(Solid(kWhite));
        QVERIFY(s.Exposed());
        QTest::mouseClick(&s.editor, Qt::LeftButton, {}, Centre(3, 3));
        // Pixel (4,3) is only pressed and must stay white between the two black ones, which shows
        // that the drag begins with the first move.
        QTest::mousePress(&s.editor, Qt::LeftButton, {}, Centre(4, 3));
        QTest::mouseMove(&s.editor, Centre(5, 3));
        QTest::mouseRelease(&s.editor, Qt::LeftButton, {}, QPoint(-5, -5));
        s.paints.Settled();
        const QImage shot = s.editor.grab().toImage();
        for (int c = 0; c < 16; ++c)
            QCOMPARE(shot.pixel(Centre(c, 3)) & 0xFFFFFF, (c == 3 || c == 5) ? 0u : 0xFFFFFFu);
        // The same two pixels in the actual-size view, at (129,33) and (130,33): one change has to
        // repaint both the grid and the view.
        QCOMPARE(shot.pixel(126 + 3, 30 + 3) & 0xFFFFFF, 0u);
        QCOMPARE(shot.pixel(126 + 4, 30 + 3) & 0xFFFFFF, 0xFFFFFFu);
    }

    // ---- The dialog --------------------------------------------------------

    void window()
    {
        CImage image;
        image.Attach(Solid(kWhite));
        CQuenbyEdit editor;
        editor.m_pImage = &image;
        QVERIFY(editor.Create());
        QCOMPARE(editor.windowTitle(), QStringLiteral("Character Editor"));
        // The meta-object gives CQuenbyEdit's own name only if the class has the Q_OBJECT macro;
        // without it the name of the base class would be returned. The next line checks that
        // CDialog is the direct base.
        QCOMPARE(editor.metaObject()->className(), "CQuenbyEdit");
        QCOMPARE(editor.metaObject()->superClass()->className(), "CDialog");
        QVERIFY(!(editor.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Equal limits leave the window manager no room to resize the dialog, which matters
        // because the grid is painted at fixed positions.
        QCOMPARE(editor.minimumSize(), editor.maximumSize());  // not resizable
        auto* ok = qobject_cast<QPushButton*>(editor.GetDlgItem(IDOK));
        auto* cancel = qobject_cast<QPushButton*>(editor.GetDlgItem(IDCANCEL));
        QVERIFY(ok && cancel);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        // The default button is the one Return presses while no other button takes the key.
        QVERIFY(ok->isDefault());
        const QList<QLabel*> labels = editor.findChildren<QLabel*>();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels[0]->text(), QStringLiteral("Use Left mouse button to set, right mouse button to clear pixels"));
        QVERIFY(labels[0]->wordWrap());
        // Tab order is template order.
        QCOMPARE(ok->nextInFocusChain(), cancel);
        QCOMPARE(cancel->nextInFocusChain(), editor.GetDlgItem(IDC_CLEAR_ALL));
        QCOMPARE(editor.GetDlgItem(IDC_CLEAR_ALL)->nextInFocusChain(), editor.GetDlgItem(IDC_SET_ALL));
    }

    void endings_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("code");
        QTest::newRow("OK button") << "OK" << int(IDOK);
        QTest::newRow("Return") << "Return" << int(IDOK);
        QTest::newRow("Cancel button") << "Cancel" << int(IDCANCEL);
        QTest::newRow("Escape") << "Escape" << int(IDCANCEL);
        QTest::newRow("close box") << "close" << int(IDCANCEL);
    }

    void endings()
    {
        QFETCH(QString, how);
        QFETCH(int, code);
        CImage image;
        image.Attach(Solid(kWhite));
        CQuenbyEdit editor;
        editor.m_pImage = &image;
        // Shows afterwards that the lambda ran. Without it a dialog that ended by itself with the
        // expected code would pass the comparison of the codes.
        bool ran = false;
        const int ended = ModalRun::Exec(editor, [&] {
            ran = true;
            // An edit first: neither ending touches the image.
            QTest::mouseClick(&editor, Qt::LeftButton, {}, Centre(0, 0));
            if (how == "OK")
                qobject_cast<QPushButton*>(editor.GetDlgItem(IDOK))->click();
            else if (how == "Cancel")
                qobject_cast<QPushButton*>(editor.GetDlgItem(IDCANCEL))->click();
            else if (how == "Return")
                QTest::keyClick(&editor, Qt::Key_Return);
            else if (how == "Escape")
                QTest::keyClick(&editor, Qt::Key_Escape);
            else
                editor.close();
        });
        QCOMPARE(ended, code);
        QVERIFY(ran);
        QList<COLORREF> want = SolidPixels(kWhite);
        // The pixel set during the run stays black after Cancel, Escape and the close box as well:
        // the editor works directly on the caller's image and does not restore it.
        want[0] = kBlack;
        COMPARE_PIXELS(image, want);
    }

    // ---- Controls clear of the painted area ------------------------------

    void controlsClearOfPaintedArea_data()
    {
        // The font this process matches, then each common desktop font as
        // the dialog font (the test also runs with small and large font
        // resolutions, and on screens scaled 1.5x and 2x).
        QTest::addColumn<QString>("family");
        QTest::newRow("the platform's match") << QString();
        for (const QString& family : dialogfonts::Families())
            QTest::newRow(qPrintable(family)) << family;
    }

    void controlsClearOfPaintedArea()
    {
        QFETCH(QString, family);
        // A font missing on the machine skips its row and is not a failure, so the set of rows
        // that really run depends on the installed fonts.
        if (!dialogfonts::UseFamily(family))
            QSKIP(qPrintable(family + QStringLiteral(" is not installed")));
        // The guard runs on every way out of the test, also when a check fails and returns early,
        // so the family of one row does not carry over into the next. It is declared before the
        // editor and thus runs after the editor is gone.
        const auto restore = qScopeGuard([] { dialogfonts::UseFamily(QString()); });
        CImage image;
        image.Attach(Solid(kWhite));
        CQuenbyEdit editor;
        editor.m_pImage = &image;
        QVERIFY(editor.Create());
        qInfo("font base units %d x %d, placed with %d x %d", editor.Units().BaseX(), editor.Units().BaseY(),
              editor.PlacedUnits().BaseX(), editor.PlacedUnits().BaseY());
        // The painted grid, the points that hit a pixel and the actual-size
        // view, as designed.
        const QRect gridArea(QPoint(10, 10), QPoint(104, 200));
        const QRect hitArea(QPoint(5, 5), QPoint(105, 201));
        const QRect viewArea(QPoint(126, 30), QPoint(141, 61));
        const QRect client = editor.rect();
        QVERIFY2(client.contains(gridArea) && client.contains(hitArea) && client.contains(viewArea),
                 qPrintable(QStringLiteral("client %1 x %2").arg(client.width()).arg(client.height())));
        // The template's five controls, and beside them only the grid that
        // takes the keyboard, which lies over the squares it stands for.
        QList<QWidget*> controls = editor.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // removeOne also reports whether it found the grid, so this checks that it is a direct
        // child of the dialog before it is left out. The controls that remain must avoid the hit
        // area, which the grid may not.
        QVERIFY(controls.removeOne(editor.Grid()));
        QVERIFY(hitArea.contains(editor.Grid()->geometry()));
        QVERIFY(!editor.Grid()->geometry().intersects(viewArea));
        QCOMPARE(controls.size(), 5);
        for (QWidget* w : controls) {
            QVERIFY2(!w->geometry().intersects(hitArea) && !w->geometry().intersects(viewArea),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4 x %5")
                                    .arg(w->objectName())
                                    .arg(w->x())
                                    .arg(w->y())
                                    .arg(w->width())
                                    .arg(w->height())));
            QVERIFY(client.contains(w->geometry()));
        }
        // The label's wrapped text fits its rectangle.
        QLabel* label = editor.findChild<QLabel*>();
        QVERIFY(label);
        // The label wraps, so a wide font needs more lines. The height for its actual width must
        // fit, or the last line would be cut off.
        QVERIFY(label->heightForWidth(label->width()) <= label->height());
    }

    void layoutUnits_data()
    {
        QTest::addColumn<int>("baseX");
        QTest::addColumn<int>("baseY");
        QTest::addColumn<bool>("asTheyAre");  // the font's units already clear
        QTest::newRow("tiny 2 x 4") << 2 << 4 << false;
        QTest::newRow("small 4 x 8") << 4 << 8 << false;
        QTest::newRow("small 5 x 10") << 5 << 10 << false;
        // This row and the next have one large and one small base unit. Being large on one axis
        // does not make up for the other, so both still need different units.
        QTest::newRow("narrow tall 3 x 16") << 3 << 16 << false;
        QTest::newRow("wide short 12 x 6") << 12 << 6 << false;
        QTest::newRow("ordinary 6 x 13") << 6 << 13 << true;
        QTest::newRow("ordinary 7 x 16") << 7 << 16 << true;
        QTest::newRow("large 10 x 20") << 10 << 20 << true;
        QTest::newRow("huge 24 x 48") << 24 << 48 << true;
    }

    void layoutUnits()
    {
        QFETCH(int, baseX);
        QFETCH(int, baseY);
        QFETCH(bool, asTheyAre);
        const DialogTemplate& t = DialogTemplateById(IDD_CHARACTER_EDITOR);
        const DialogUnits font(baseX, baseY);
        // First the test of the font's own units, then the choice built on it. Units that already
        // keep the controls clear must come back unchanged; others may only grow, so text that
        // fitted before does not lose space.
        QCOMPARE(editor_layout::StaysClear(t, font), asTheyAre);
        const DialogUnits units = editor_layout::EditorUnits(t, font);
        if (asTheyAre) {
            QCOMPARE(units.BaseX(), baseX);
            QCOMPARE(units.BaseY(), baseY);
        } else {
            QVERIFY(units.BaseX() >= baseX && units.BaseY() >= baseY);
        }
        // Checked here against the rectangles themselves, not through the
        // function that chose the units.
        const QSize client(units.ToPixelsX(t.cx), units.ToPixelsY(t.cy));
        // The view's last column is 141 and the hit area's last row 201. Coordinates start at 0,
        // so the client area has to be at least 142 by 202.
        QVERIFY(client.width() > 141 && client.height() > 201);
        for (const ControlTemplate& c : t.controls) {
            const QRect r = units.ToPixels(c.x, c.y, c.cx, c.cy);
            // The hit area begins close to the top-left corner, so a control can avoid it only on
            // the right or below. The view has room around it, so there all four sides are
            // accepted.
            const bool clearOfGrid = r.left() > 105 || r.top() > 201;
            const bool clearOfView = r.left() > 141 || r.right() < 126 || r.top() > 61 || r.bottom() < 30;
            QVERIFY2(clearOfGrid && clearOfView, qPrintable(c.text));
        }
    }
};

// Unlike QTEST_MAIN, keeps the screen's font resolution (QTEST_MAIN fixes
// it at 96 dpi), so that QT_FONT_DPI gives the dialog a small or large font.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, false);
    // Declared after the application object, so it is destroyed first, while the application its
    // widgets need still exists.
    TestCharacterEditor test;
    // Records where the test's source is, which QtTest uses to find test data files. The macro
    // brings its own semicolon.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_charactereditor.moc"
