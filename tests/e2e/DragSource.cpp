// A drag source for the end-to-end tests: a small window that, when the
// mouse is pressed on it, starts a drag of the file named on its command
// line (as a file manager does: the file's URL, and with --with-text its
// path as text too). It prints how each drag ended, "dropped" or "refused",
// one line each, so that a test can tell whether the target took the drop.
// Usage: veltrin-e2e-dragsource [--with-text] FILE

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstdio>

namespace {

class Source : public QLabel {
public:
    Source(QString path, bool withText)
        : QLabel(QStringLiteral("drag me"))
        , m_path(std::move(path))
        , m_withText(withText)
    {
        setWindowTitle(QStringLiteral("Veltrin drag source"));
        setAlignment(Qt::AlignCenter);
        setFixedSize(160, 100);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(m_path)});
        if (m_withText)
            mime->setText(m_path);
        drag->setMimeData(mime);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("%s\n", action == Qt::IgnoreAction ? "refused" : "dropped");
        std::fflush(stdout);
    }

private:
    QString m_path;
    bool m_withText;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool withText = args.removeAll(QStringLiteral("--with-text")) > 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: veltrin-e2e-dragsource [--with-text] FILE\n");
        return 2;
    }
    Source source(QFileInfo(args.first()).absoluteFilePath(), withText);
    source.move(0, 0);
    source.show();
    return app.exec();
}
